// Template27Card: a card of the memory scene. A tap turns it with a per-frame routine; the face
// swaps half-way, and a card whose front came up reports to the template.
#pragma once

#include <memory>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class PlayObj;
class Template27;

class Template27Card : public kiln::MonoBehaviour, public kiln::IPointerClickHandler {
  KILN_COMPONENT(Template27Card, kiln::MonoBehaviour)

 public:
  std::shared_ptr<kiln::Sprite> front, back;
  ZelkSound correctSound, flipSound, wrongSound;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::CoroutineHandle flipping;
  kiln::Ref<Template27> template27;
  float stepSize = 9;  // degrees per frame; must divide 180
  bool canFlip = true;

  void Awake() override;
  void Start() override;
  void OnPointerClick(kiln::PointerEventData& e) override;
  // The tap rule (a pointer click on the card).
  void Tapped();
  kiln::Routine Flip();
  void FlipCardBack();
  void foundCorrect();
  bool isTurning() const { return flipping.valid() && !flipping.done(); }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("front", &Template27Card::front)
        .add("back", &Template27Card::back)
        .add("correctSound", &Template27Card::correctSound)
        .add("flipSound", &Template27Card::flipSound)
        .add("wrongSound", &Template27Card::wrongSound)
        .add("stepSize", &Template27Card::stepSize);
  }
};

}  // namespace Vellum
