// SpriteMask: marks the pixels where its sprite is opaque (alpha above alphaCutoff). Renderers
// with maskInteraction VisibleInsideMask then show only there, VisibleOutsideMask only
// elsewhere. Kept simple: every enabled mask a camera sees applies to every masked renderer of
// that camera, whatever their sorting (no front/back sorting ranges).
#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace kiln {

class SpriteMask : public Renderer {
  KILN_COMPONENT(SpriteMask, Renderer)

 public:
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;

  SpriteMask* AsMask() override { return this; }
  Bounds bounds() const override;
  // Marks the mask's pixels into `mask` (one byte per target pixel).
  void WriteMask(const RenderContext& ctx, uint8_t* mask) const;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("sprite", &SpriteMask::sprite).add("alphaCutoff", &SpriteMask::alphaCutoff);
  }
};

}  // namespace kiln
