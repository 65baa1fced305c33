/*
 * Keeps one process-wide table of 32 layer names, built at first use, and turns names into layer
 * numbers or bit masks.
 */
#include "engine/core/layer_mask.h"

#include <array>

namespace kiln {

static std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so without this an empty name would match the first of them,
  // layer 3.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) Names()[layer] = name;
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const auto& n : names) {
    int l = NameToLayer(n);
    // "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

}  // namespace kiln
