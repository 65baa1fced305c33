// Sorting layers: named bands drawn in list order ("Default" is always there). Renderers sort by
// their layer's place in the list, then by sortingOrder.
#pragma once

#include <string>
#include <vector>

namespace kiln {

struct SortingLayer {
  // Replaces the list; "Default" is added at the front when missing. Ids are list positions.
  static void SetLayers(const std::vector<std::string>& names);
  static std::vector<std::string> layers();
  // Place of the layer in the list. An unknown name is appended at the end (one log line), so a
  // scene that names a layer always gets a stable band above the known ones.
  static int NameToID(const std::string& name);
  static std::string IDToName(int id);
  static int GetLayerValueFromName(const std::string& name) { return NameToID(name); }
};

}  // namespace kiln
