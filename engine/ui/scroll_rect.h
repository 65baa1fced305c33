// ScrollRect: moves its content rect inside a viewport (its own rect when none is set) by
// dragging and by the mouse wheel, horizontally and/or vertically.
// - movementType: Unrestricted (anywhere), Elastic (the content may be pulled past the
//   viewport's edges, harder the further, and springs back within about `elasticity` seconds),
//   Clamped (never past the edges).
// - inertia: after a drag the content keeps its speed, losing decelerationRate of it per
//   second; StopMovement stops it. A press on the content stops it too.
// - normalizedPosition: 0..1 per axis (x: 0 left .. 1 right, y: 0 bottom .. 1 top) of the
//   content's hidden part that is scrolled past; content no larger than the view reads 0.
// - Scrollbars, when set, show the position and size of the view and move the content.
// Movement runs in LateUpdate on unscaled time. Distances are in the viewport's units.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/field_io.h"
#include "engine/input/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_event.h"

namespace kiln {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  KILN_COMPONENT(ScrollRect, Behaviour)

 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  UIEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition();
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // The view's rect (viewport, else this object's), the content's bounds in it (at least the
  // view's size, grown about the content's pivot), both in view space.
  RectTransform* viewRect() const;
  Rect viewBounds() const { return viewBounds_; }
  Rect contentBounds() const { return contentBounds_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // The elastic pull: how far content pulled `overStretching` past an edge moves.
  static float RubberDelta(float overStretching, float viewSize);

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("content", &ScrollRect::content)
        .add("viewport", &ScrollRect::viewport)
        .add("horizontal", &ScrollRect::horizontal)
        .add("vertical", &ScrollRect::vertical)
        .add("movementType", &ScrollRect::movementType)
        .add("elasticity", &ScrollRect::elasticity)
        .add("inertia", &ScrollRect::inertia)
        .add("decelerationRate", &ScrollRect::decelerationRate)
        .add("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .add("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .add("verticalScrollbar", &ScrollRect::verticalScrollbar);
  }

 private:
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedPosition(int axis);
  void UpdateScrollbars(Vector2 offset);
  void HookScrollbars();
  void UnhookScrollbars();
  bool LocalCursor(const PointerEventData& e, Vector2& local) const;

  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointerStartLocalCursor_, contentStartPosition_;
  Rect viewBounds_, contentBounds_;
  Rect prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  Scrollbar* hookedH_ = nullptr;
  Scrollbar* hookedV_ = nullptr;
  Ref<Scrollbar> hookedHRef_, hookedVRef_;
  int hListener_ = 0, vListener_ = 0;
};

}  // namespace kiln
