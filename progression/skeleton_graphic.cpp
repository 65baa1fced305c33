/*
 * Draw fits the skeleton on the first call that has bounds to measure, then keeps using those
 * bounds through SkeletonToLocal. Calling Fit again replaces them.
 */
#include "progression/skeleton_graphic.h"

#include <algorithm>

#include "engine/anim/skeleton_renderer.h"
#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik {

bool SkeletonGraphic::Fit() {
  auto* anim = GetComponent<kiln::SkeletonAnimation>();
  kiln::Vector2 mn, mx;
  if (!anim || !anim->skeleton() || !anim->skeleton()->GetBounds(mn, mx)) return false;
  // Stored only after GetBounds succeeds, so a failed call keeps the earlier fit.
  boundsMin = mn;
  boundsMax = mx;
  fitted = true;
  return true;
}

kiln::Matrix4x4 SkeletonGraphic::SkeletonToLocal() const {
  kiln::RectTransform* rt = rectTransform();
  if (!rt || !fitted) return kiln::Matrix4x4::identity();
  kiln::Rect r = rt->rect();
  float bw = boundsMax.x - boundsMin.x, bh = boundsMax.y - boundsMin.y;
  float s = 1;
  // The tighter side decides: a 200x100 rect around 50x50 bounds scales by min(4, 2) = 2. A flat
  // side is left out of the division, and with both flat the scale stays 1.
  if (bw > 0 && bh > 0) s = std::min(r.width / bw, r.height / bh);
  else if (bw > 0) s = r.width / bw;
  else if (bh > 0) s = r.height / bh;
  kiln::Vector3 centre{(boundsMin.x + boundsMax.x) / 2, (boundsMin.y + boundsMax.y) / 2, 0};
  kiln::Vector3 rectCentre{r.x + r.width / 2, r.y + r.height / 2, 0};
  // The right factor acts first, moving the bounds' centre to the origin; scaling before that
  // would shift the picture.
  return kiln::Matrix4x4::TRS(rectCentre, kiln::Quaternion::identity(), {s, s, 1}) *
         kiln::Matrix4x4::TRS({-centre.x, -centre.y, 0}, kiln::Quaternion::identity(), {1, 1, 1});
}

void SkeletonGraphic::Draw(const kiln::UIDrawContext& ctx) {
  auto* anim = GetComponent<kiln::SkeletonAnimation>();
  if (!anim || !anim->skeleton() || !ctx.render || !ctx.render->raster) return;
  if (!fitted && !Fit()) return;
  kiln::DrawSkeleton(*ctx.render->raster, Params(ctx), *anim->skeleton(), ctx.localToPixel * SkeletonToLocal());
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::SkeletonGraphic)
