/*
 * Draws a posed skeleton as sprite quads. Render passes the skeleton of the SkeletonAnimation
 * beside it to DrawSkeleton, with a matrix from local space to pixels. The bounds come from the
 * same pose, and shrink to the object's position when there is no pose to measure.
 */
#include "engine/anim/skeleton_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace kiln {

void DrawSkeleton(Rasterizer& raster, const DrawParams& base, const Skeleton& skeleton, const Matrix4x4& toPixel) {
  Affine2D view = Affine2D::FromMatrixXY(toPixel);
  const std::vector<Bone>& bones = skeleton.bones();
  for (int i : skeleton.drawOrder()) {
    const Slot& s = skeleton.slots()[i];
    const RegionAttachment* a = s.attachment.get();
    if (!a || !a->sprite || s.data->bone < 0 || s.data->bone >= static_cast<int>(bones.size())) continue;
    Color tint = skeleton.color * s.color * a->color;
    if (tint.a <= 0) continue;
    // A fresh copy per slot keeps one attachment's material and shader from carrying over to the
    // next.
    DrawParams p = base;
    p.color = base.color * tint;
    if (a->material) {
      p.material = a->material.get();
      p.shader = a->material->shader();
    }
    // Applied right to left: attachment to bone, bone to skeleton, skeleton to pixels.
    Matrix4x4 m = (view * bones[s.data->bone].world * a->local()).ToMatrix();
    DrawSprite(raster, p, *a->sprite, m, false, false);
  }
}

Bounds SkeletonRenderer::bounds() const {
  Bounds out;
  if (!transform()) return out;
  out.center = transform()->position();
  auto* anim = GetComponent<SkeletonAnimation>();
  Vector2 mn, mx;
  if (!anim || !anim->skeleton() || !anim->skeleton()->GetBounds(mn, mx)) return out;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Vector3 c[4] = {{mn.x, mn.y, 0}, {mx.x, mn.y, 0}, {mn.x, mx.y, 0}, {mx.x, mx.y, 0}};
  Vector3 lo = m.MultiplyPoint(c[0]), hi = lo;
  // Rotation can make any corner the extreme: a box from (0, 0) to (2, 1) turned 90 degrees
  // counter-clockwise spans x -1 to 0 and y 0 to 2.
  for (const Vector3& p : c) {
    Vector3 w = m.MultiplyPoint(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  out.SetMinMax(lo, hi);
  return out;
}

void SkeletonRenderer::Render(const RenderContext& ctx) {
  auto* anim = GetComponent<SkeletonAnimation>();
  if (!anim || !anim->skeleton() || !transform()) return;
  DrawSkeleton(*ctx.raster, BaseParams(Color::white()), *anim->skeleton(), ctx.worldToPixel * transform()->localToWorldMatrix());
}

}  // namespace kiln

KILN_REGISTER(kiln::SkeletonRenderer)
