/*
 * Keeps one process-wide list of enabled renderers and works out what subclasses share: the
 * material, the sorting layer, default bounds and draw parameters. Enabling and disabling edit the
 * list, and destruction goes through OnDisable to leave it.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/enabled_list.h"
#include "engine/core/game_object.h"
#include "engine/render/sorting_layer.h"

namespace kiln {

namespace {
EnabledList<Renderer>& Enabled() {
  static EnabledList<Renderer> list;
  return list;
}
const std::vector<Renderer*>& List() { return Enabled().items(); }
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return List(); }

void Renderer::OnEnable() { Enabled().Add(this, listed_, serial_); }

void Renderer::OnDisable() { Enabled().Remove(this, listed_); }

void Renderer::OnDestroy() { OnDisable(); }

Material* Renderer::material() {
  // set_material also sets this flag, so a material given that way is returned as it is, not
  // copied.
  if (!ownMaterial_) {
    sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : *Material::defaultMaterial());
    ownMaterial_ = true;
  }
  return sharedMaterial.get();
}

int Renderer::sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName); }
void Renderer::set_sortingLayerID(int id) { sortingLayerName = SortingLayer::IDToName(id); }

Bounds Renderer::bounds() const {
  Bounds b;
  if (transform()) b.center = transform()->position();
  return b;
}

DrawParams Renderer::BaseParams(Color tint) const {
  // The parameters hold a bare pointer to this material, so they must not be kept after it is
  // replaced.
  const Material& m = drawMaterial();
  DrawParams p;
  p.shader = m.shader();
  p.material = &m;
  p.color = m.HasProperty("_Color") ? tint * m.GetColor("_Color") : tint;
  p.maskInteraction = maskInteraction;
  return p;
}

}  // namespace kiln

KILN_REGISTER(kiln::Renderer)
