// LayoutRebuilder: runs the layout controllers. Canvases rebuild the dirty layouts under them
// before they draw or are hit-tested; ForceRebuildLayoutImmediate lays out a rect's subtree now.
#pragma once

#include <vector>

#include "engine/ui/rect_transform.h"

namespace kiln {

class LayoutController;

struct LayoutRebuilder {
  // Lays out every controller under `rect` (itself included), horizontal then vertical.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Marks the layout that `rect` belongs to for the next rebuild.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Rebuilds the layouts that are dirty or whose signature changed, under `root` (every one
  // when null).
  static void RebuildDirty(Transform* root = nullptr);

  // Enabled controllers (kept by LayoutController).
  static std::vector<LayoutController*>& controllers();
};

}  // namespace kiln
