#pragma once
// ScreenQuads: quads in screen pixels (origin at the bottom left), queued during a frame and
// drawn with alpha blending over everything else on the next overlay pass, each batch cut to
// its clip rectangle; then forgotten. Only the batches of the latest frame that queued any wait. The tester tools' line graph draws through it.
#include <vector>

#include "engine/core/math.h"

namespace Quorvik {

struct ScreenQuads {
  // One batch of quads in one colour: every four corners (a+, a-, b+, b-) make one quad.
  // `clip` (x, y, width, height in pixels) limits the batch.
  static void Queue(const std::vector<kiln::Vector2>& corners, kiln::Color color, kiln::Rect clip);
  static size_t QueuedCount();
  static void Clear();
};

}  // namespace Quorvik
