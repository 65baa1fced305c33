// SkeletonRenderer: draws the skeleton of the SkeletonAnimation on its object, slot by slot in
// draw order, each region attachment as a sprite quad tinted by the skeleton, slot and
// attachment colours. It is a mesh renderer to the rest of the engine, so it sorts with sprites
// by sorting layer and order, and its bounds are the drawn attachments' world bounds.
#pragma once

#include "engine/anim/skeleton.h"
#include "engine/render/mesh_renderer.h"

namespace kiln {

class SkeletonRenderer : public MeshRenderer {
  KILN_COMPONENT(SkeletonRenderer, MeshRenderer)

 public:
  Bounds bounds() const override;
  void Render(const RenderContext& ctx) override;

  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};

// Draws a posed skeleton with a skeleton-space-to-target-pixel matrix; `base` carries the
// shader, material, tint and mask of the caller.
void DrawSkeleton(Rasterizer& raster, const DrawParams& base, const Skeleton& skeleton, const Matrix4x4& toPixel);

}  // namespace kiln
