// Ease curves of the tween layer: each maps progress t in [0, 1] to eased progress, 0 at 0 and
// 1 at 1 (the Back and Elastic curves overshoot in between).
#pragma once

namespace kiln {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// Eased progress of t (clamped to [0, 1] first).
float EaseValue(Ease ease, float t);

}  // namespace kiln
