#include "engine/ui/content_size_fitter.h"

#include <cmath>

#include "engine/ui/layout_element.h"

namespace kiln {

uint64_t ContentSizeFitter::Signature() const {
  return Mix(Mix(ChildrenSignature(), int(horizontalFit)), int(verticalFit));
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
