// Template43Pallete: the palette picture of a colouring scene. Releasing a press that began on
// it picks the fully opaque pixel under the pointer as the colour in use and tints the
// indicator; pixels that are not fully opaque are ignored.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "templates/creative/common/color_indicator.h"

namespace Vellum {

class Template43Pallete : public kiln::MonoBehaviour, public kiln::IPointerDownHandler, public kiln::IPointerUpHandler {
  KILN_COMPONENT(Template43Pallete, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<ColorIndicator> colorIndicator;

  void Awake() override;
  void OnPointerDown(kiln::PointerEventData&) override {}
  void OnPointerUp(kiln::PointerEventData& e) override;
  // Picks the pixel under the screen point; true when it became the colour in use.
  bool PickAt(kiln::Vector2 screenPoint);
};

}  // namespace Vellum
