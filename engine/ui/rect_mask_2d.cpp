/*
 * Works out the clip by moving the rect's edges inwards: x from -50 to 50 with padding.x 10 starts
 * at -40.
 */
#include "engine/ui/rect_mask_2d.h"

namespace kiln {

RectTransform* RectMask2D::rectTransform() const { return AsRectTransform(transform()); }

Rect RectMask2D::clipRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return Rect();
  Rect r = rt->rect();
  return Rect::MinMaxRect(r.x + padding.x, r.y + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
}

}  // namespace kiln

KILN_REGISTER(kiln::RectMask2D)
