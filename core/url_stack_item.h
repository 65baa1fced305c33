#pragma once
// One hit of the web analytics client waiting for the configuration: its address and the
// milliseconds it has spent in the queue.
#include <string>

namespace Quorvik {

struct URLStackItem {
  explicit URLStackItem(std::string url) : url(std::move(url)) {}
  std::string url;
  double time = 0;
};

}  // namespace Quorvik
