// Selectable: a UI control that can be switched off (interactable) and tints its target
// graphic by state: normal, highlighted (pointer over it), pressed, disabled. Button adds the
// click action: onClick runs on a click (pointer down and up on it) while interactable.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/data/field_io.h"
#include "engine/input/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace kiln {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("normalColor", &ColorBlock::normalColor)
        .add("highlightedColor", &ColorBlock::highlightedColor)
        .add("pressedColor", &ColorBlock::pressedColor)
        .add("selectedColor", &ColorBlock::selectedColor)
        .add("disabledColor", &ColorBlock::disabledColor)
        .add("colorMultiplier", &ColorBlock::colorMultiplier)
        .add("fadeDuration", &ColorBlock::fadeDuration);
  }
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  KILN_COMPONENT(Selectable, Behaviour)

 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };  // only ColorTint tints
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the object's own Graphic when not set

  // interactable, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  Graphic* graphic() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("interactable", &Selectable::interactable)
        .add("transition", &Selectable::transition)
        .add("colors", &Selectable::colors)
        .add("targetGraphic", &Selectable::targetGraphic);
  }

 protected:
  void ApplyTint();
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  KILN_COMPONENT(Button, Selectable)

 public:
  UIEvent<> onClick;

  // Runs onClick when the button is active, enabled and interactable.
  void Press();
  void OnPointerClick(PointerEventData& e) override;

  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }
};

}  // namespace kiln
