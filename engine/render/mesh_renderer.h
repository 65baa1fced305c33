// MeshFilter holds the mesh of an object; MeshRenderer draws it with its material's "_MainTex"
// (white when none), the material colour and the vertex colours.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace kiln {

class MeshFilter : public Component {
  KILN_COMPONENT(MeshFilter, Component)

 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Mesh> sharedMesh() const { return mesh; }

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("mesh", &MeshFilter::mesh);
  }
};

class MeshRenderer : public Renderer {
  KILN_COMPONENT(MeshRenderer, Renderer)

 public:
  Bounds bounds() const override;
  void Render(const RenderContext& ctx) override;

  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }

 private:
  std::vector<RasterVertex> scratch_;
};

}  // namespace kiln
