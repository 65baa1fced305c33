// Scrollbar: a handle that slides along its track (the handle's parent rect). `value` (0..1)
// is the handle's place, `size` (0..1) its share of the track; numberOfSteps > 1 snaps the
// value to that many steps. Dragging the handle moves the value with the pointer; a press on
// the track beside the handle moves it one page (size) towards the pointer. onValueChanged
// runs when the value changes (not for SetValueWithoutNotify).
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace kiln {

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
  KILN_COMPONENT(Scrollbar, Selectable)

 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  int numberOfSteps = 0;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void set_size(float s);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  // Places the handle from value and size.
  void UpdateVisuals();

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void Awake() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("handleRect", &Scrollbar::handleRect)
        .add("direction", &Scrollbar::direction)
        .add("numberOfSteps", &Scrollbar::numberOfSteps)
        .add("value", [](const Json& j, T& o, FieldContext& c) { float v = o.value_; if (FieldIO<float>::Read(j, v, c)) o.SetValueWithoutNotify(v); },
             [](const T& o, FieldContext& c) { return FieldIO<float>::Write(o.value_, c); })
        .add("size", [](const Json& j, T& o, FieldContext& c) { float v = o.size_; if (FieldIO<float>::Read(j, v, c)) o.set_size(v); },
             [](const T& o, FieldContext& c) { return FieldIO<float>::Write(o.size_, c); });
  }

 private:
  void Set(float v, bool notify);
  RectTransform* track() const;
  // The value that puts the handle's centre under the pointer (less the grab offset).
  bool ValueAt(const PointerEventData& e, float& value) const;
  float value_ = 0;
  float size_ = 0.2f;
  Vector2 grabOffset_;
};

}  // namespace kiln
