/*
 * Measures a mesh in world space and turns it into triangles for the rasterizer. Both paths look
 * up the MeshFilter on every call and stop early without a mesh or transform. Render projects the
 * vertices into a buffer of target pixels that is kept between calls, then hands it over with the
 * mesh's own index list.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"

namespace kiln {

Bounds MeshRenderer::bounds() const {
  Bounds out;
  if (!transform()) return out;
  out.center = transform()->position();
  auto* f = GetComponent<MeshFilter>();
  if (!f || !f->mesh || f->mesh->vertices.empty()) return out;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // Seeding both corners with the first vertex keeps the world origin out of the box when the mesh
  // lies far from it.
  Vector3 mn = m.MultiplyPoint(f->mesh->vertices[0]), mx = mn;
  for (const Vector3& v : f->mesh->vertices) {
    Vector3 w = m.MultiplyPoint(v);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
  }
  out.SetMinMax(mn, mx);
  return out;
}

void MeshRenderer::Render(const RenderContext& ctx) {
  auto* f = GetComponent<MeshFilter>();
  if (!f || !f->mesh || !transform()) return;
  const Mesh& mesh = *f->mesh;
  Matrix4x4 m = ctx.worldToPixel * transform()->localToWorldMatrix();
  scratch_.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& v = mesh.vertices[i];
    scratch_[i].position = ProjectXY(m, v.x, v.y, v.z);
    // A mesh may have fewer uvs or colours than vertices.
    scratch_[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
    scratch_[i].color = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
  }
  DrawParams p = BaseParams(Color::white());
  p.texture = drawMaterial().FindTexture("_MainTex");
  ctx.raster->DrawTriangles(p, scratch_.data(), scratch_.size(), mesh.triangles.data(), mesh.triangles.size());
}

}  // namespace kiln

KILN_REGISTER(kiln::MeshFilter)
KILN_REGISTER(kiln::MeshRenderer)
