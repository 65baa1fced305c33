// Template44Palette: the palette picture of a brush-painting scene. In every frame in which the
// primary button is released, a pixel of the palette under the pointer with alpha above 0.9
// becomes every layer's plain colour (at the layer's brush opacity) and tints the indicator.
#pragma once

#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "templates/creative/common/color_indicator.h"

namespace Vellum {

class Template44Layer;

class Template44Palette : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template44Palette, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<ColorIndicator> colorIndicator;
  std::vector<kiln::Ref<Template44Layer>> layers;

  void Awake() override;
  void Start() override;
  void Update() override;
  bool PickAt(kiln::Vector2 screenPoint);
};

}  // namespace Vellum
