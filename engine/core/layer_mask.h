// Layers 0..31 by name, and masks of layers (bit n set = layer n).
#pragma once

#include <initializer_list>
#include <string>

namespace kiln {

struct LayerMask {
  int value = -1;  // every layer

  // The layer of a name, or -1. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
  // 4 "Water" and 5 "UI" are named from the start.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, const std::string& name);
  // The mask of the named layers; unknown names are left out.
  static int GetMask(std::initializer_list<std::string> names);
  static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
  static constexpr int kEverything = -1;
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
};

}  // namespace kiln
