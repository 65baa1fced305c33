// UnlockedToolsStore: the saved list of tools bought in a scene, "Scene_id_<id>_Purchased_Tools",
// image ids in decimal joined by ",". It is read and written only while the kit's root object
// "Quorvik" is in the scene. Reading is tolerant: empty, non-numeric and out-of-range parts are
// skipped (a damaged list still unlocks what it can) and repeats are kept once.
#pragma once

#include <string>
#include <vector>

namespace Vellum {

class UnlockedToolsStore {
 public:
  static std::string ToolsKey(const std::string& sceneID) { return "Scene_id_" + sceneID + "_Purchased_Tools"; }
  // The ids in the text, in order, each once.
  static std::vector<int> Parse(const std::string& text);
  static std::string Join(const std::vector<int>& ids);
  // The saved list (empty without the kit's root object or the key).
  static std::vector<int> Read(const std::string& key);
  // Saves the list; false (nothing written) without the kit's root object.
  static bool Write(const std::string& key, const std::vector<int>& ids);
  static bool KitPresent();
};

}  // namespace Vellum
