// BrushSizeSlider: the knob of a brush-painting scene's size slider. Dragged (while it is not
// turned), it slides along its parent's x from -2 to 2, grows from 1 to 7/3 and sets its
// layer's brush width from 4 to 36 pixels (before the layer's scale is divided out).
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class Template44Layer;

class BrushSizeSlider : public kiln::MonoBehaviour, public kiln::IDragHandler {
  KILN_COMPONENT(BrushSizeSlider, kiln::MonoBehaviour)

 public:
  kiln::Ref<Template44Layer> layer;

  void Start() override;
  void OnDrag(kiln::PointerEventData& e) override;
  // Slides to the world x of a pointer.
  void SlideTo(float worldX);
};

}  // namespace Vellum
