// Renderer: the base of everything a camera draws. Enabled renderers on active objects are kept
// in one list; cameras sort them by sorting layer, sorting order, then distance (farther first),
// then the order in which they were enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"
#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_context.h"

namespace kiln {

class SpriteMask;

class Renderer : public Behaviour {
  KILN_COMPONENT(Renderer, Behaviour)

 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  // The material as shared with other renderers; null draws with the default material.
  std::shared_ptr<Material> sharedMaterial;

  // The renderer's own material: on first use a copy of the shared one is made and kept, so
  // changes affect this renderer only.
  Material* material();
  void set_material(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); ownMaterial_ = true; }
  // The material drawn with (never null).
  const Material& drawMaterial() const { return sharedMaterial ? *sharedMaterial : *Material::defaultMaterial(); }

  int sortingLayerID() const;
  void set_sortingLayerID(int id);

  // World-space bounds of what the renderer draws.
  virtual Bounds bounds() const;
  // Draws into the camera's target. Called only for enabled renderers on active objects.
  virtual void Render(const RenderContext& ctx) {}
  virtual SpriteMask* AsMask() { return nullptr; }

  // Every enabled renderer on an active object, in the order they were enabled.
  static const std::vector<Renderer*>& All();
  uint64_t enableSerial() const { return serial_; }

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("sortingLayerName", &Renderer::sortingLayerName)
        .add("sortingOrder", &Renderer::sortingOrder)
        .add("maskInteraction", &Renderer::maskInteraction)
        .add("material", &Renderer::sharedMaterial);
  }

  // They keep the list of renderers: a subclass that overrides them calls these too.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Draw parameters shared by the sprite-like renderers: shader, material, tint, mask.
  DrawParams BaseParams(Color tint) const;

 private:
  bool ownMaterial_ = false;
  uint64_t serial_ = 0;
  bool listed_ = false;
};

}  // namespace kiln
