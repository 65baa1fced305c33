#include "engine/ui/content_size_fitter.h"

#include <cmath>

#include "engine/ui/layout_element.h"

namespace kiln {

uint64_t ContentSizeFitter::Signature() const {
  // What the rect holds is watched by the layout group beside it; the fitter watches its rect.
  uint64_t h = 1469598103934665603ull;
  if (RectTransform* rt = rectTransform()) h = Mix(Mix(h, rt->rect().width), rt->rect().height);
  return Mix(Mix(h, int(horizontalFit)), int(verticalFit));
}

void ContentSizeFitter::SetLayout(int axis) {
  RectTransform* rt = rectTransform();
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  if (!rt || fit == FitMode::Unconstrained) return;
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  if (!std::isfinite(size)) return;
  float now = axis == 0 ? rt->rect().width : rt->rect().height;
  if (now != size) rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace kiln

KILN_REGISTER(kiln::ContentSizeFitter)
