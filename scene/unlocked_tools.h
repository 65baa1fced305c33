// UnlockedToolsList: the list of tools bought in a scene, kept by the drawing template on the
// main camera; a bought tool appends its id to it and saves it under the template's key.
#pragma once

#include <string>
#include <vector>

namespace Vellum {

class UnlockedToolsList {
 public:
  virtual ~UnlockedToolsList() = default;
  virtual std::vector<int>& unlockedTools() = 0;
  virtual std::string PurchasedToolsKey() const = 0;
};

}  // namespace Vellum
