/*
 * Moves a content rect within a view by writing the content's anchoredPosition. The pointer
 * handlers and scrollbar listeners move it directly; LateUpdate then adds spring and inertia,
 * measures the drag speed and reports changes to the scrollbars and onValueChanged. They share
 * viewBounds_ and contentBounds_, which UpdateBounds caches in view space. CalculateOffset reads
 * that cache without renewing it, so UpdateBounds has to run after a move and before the next
 * offset is taken.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/routine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/scrollbar.h"

namespace kiln {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Max(const Rect& r, int axis) { return axis == 0 ? r.xMax() : r.yMax(); }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// A critically damped spring towards `target` that reaches it in about smoothTime.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates e^-x with a polynomial. It stays between 0 and 1 for x >= 0, so a long frame
  // cannot make the spring blow up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // No overshoot past the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

// The result grows ever more slowly, stays below viewSize and has the sign of `over`. Pulled 100
// past the edge of a 200 view: 100 x 0.55 / 200 = 0.275, and (1 - 1 / 1.275) x 200 is about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  float a = std::fabs(over);
  return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  viewBounds_ = view ? view->rect() : Rect();
  if (!view || !c) {
    contentBounds_ = Rect();
    return;
  }
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix4x4 toView = view->worldToLocalMatrix();
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vector3& w : corners) {
    Vector3 p = toView.MultiplyPoint(w);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Content smaller than the view counts as the view's size, grown about its pivot.
  Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float& lo = axis == 0 ? x0 : y0;
    float& hi = axis == 0 ? x1 : y1;
    // View 200 high, content 120, pivot y 1: excess is 80, lo drops by 80 and hi stays, so a short
    // list keeps its top edge in place.
    float excess = Size(viewBounds_, axis) - (hi - lo);
    if (excess > 0) {
      float p = At(pivot, axis);
      lo -= excess * p;
      hi += excess * (1 - p);
    }
  }
  contentBounds_ = Rect::MinMaxRect(x0, y0, x1, y1);
}

// Returns the correction that would bring the content back to the view's edges after a move by
// delta. View 0..100, content 0..300, delta 20: lo becomes 20, so the offset is -20. UpdateBounds
// makes the content at least as large as the view, so closing one gap does not open the other.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float lo = Min(contentBounds_, axis) + At(delta, axis), hi = Max(contentBounds_, axis) + At(delta, axis);
    float vlo = Min(viewBounds_, axis), vhi = Max(viewBounds_, axis);
    // Content past the start edge (left, bottom) goes back to it first; then the end edge.
    if (lo > vlo) At(offset, axis) = vlo - lo;
    else if (hi < vhi) At(offset, axis) = vhi - hi;
  }
  return offset;
}

// An axis that is switched off keeps its present value, and a NaN or infinite position is dropped
// whole. After a move the bounds are renewed for the caller.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (!(p == now)) {
    c->set_anchoredPosition(p);
    UpdateBounds();
  }
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vector2& local) const {
  RectTransform* view = viewRect();
  return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, UICameraFor(view), local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content.get()) return;
  UpdateBounds();
  if (!LocalCursor(e, pointerStartLocalCursor_)) return;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content.get()) return;
  Vector2 local;
  if (!LocalCursor(e, local)) return;
  UpdateBounds();
  // Worked out from the start of the drag, not from the last event, so the rubber pull applies
  // once to the full distance and does not build up.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    // The offset has just put the content at the edge; taking RubberDelta off again leaves it
    // partly past. With an offset of -100 and a view 200 wide, the left edge ends about 43 inside
    // the view.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content.get()) return;
  UpdateBounds();
  // Wheel up shows what is above: the content moves down. A vertical-only list also takes a
  // sideways wheel, and a horizontal-only one the up-down wheel.
  Vector2 delta = e.scrollDelta;
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is corrected here. Elastic may go past the edge, and scrolling_ then makes
  // LateUpdate spring back more slowly.
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
  scrolling_ = true;
  e.Use();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  // Pending layout is settled first, as it can change the content's size and so the bounds
  // measured below.
  LayoutRebuilder::RebuildDirty(c);
  HookScrollbars();
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{})) && dt > 0) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float smooth = elasticity * (scrolling_ ? 3.0f : 1.0f);
        float& p = At(position, axis);
        p = SmoothDamp(p, p + At(offset, axis), v, smooth, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second: at 0.135, 1000 falls to
        // 135. Raising it to dt gives the same decay at any frame rate, and the clamp keeps the
        // factor from reversing or raising the speed.
        v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vector2 o = CalculateOffset(position - c->anchoredPosition());
      position = position + o;
      // Stopped at an edge: no speed left into it.
      if (o.x != 0) velocity_.x = 0;
      if (o.y != 0) velocity_.y = 0;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Measures the move since the last recorded position, so it has to run before prevPosition_ is
    // overwritten. Blending by dt x 10 smooths the speed: at dt 0.02 a fifth of the difference is
    // taken.
    Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
  }
  Vector2 pos = c->anchoredPosition();
  if (!hasPrev_ || !SameRect(viewBounds_, prevViewBounds_) || !SameRect(contentBounds_, prevContentBounds_) ||
      !(pos == prevPosition_)) {
    UpdateScrollbars(offset);
    // Skipped on the first pass after enabling. pos was read before the listeners run, so if one
    // of them moves the content, the next update sees the difference and reports it too.
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = pos;
    hasPrev_ = true;
  }
  scrolling_ = false;
}

float ScrollRect::NormalizedPosition(int axis) {
  UpdateBounds();
  float cs = Size(contentBounds_, axis), vs = Size(viewBounds_, axis);
  float vlo = Min(viewBounds_, axis), clo = Min(contentBounds_, axis);
  // Nothing is hidden here, and the division below would be by about zero.
  if (cs <= vs + 1e-4f) return vlo > clo + 1e-4f ? 1.0f : 0.0f;
  return (vlo - clo) / (cs - vs);
}

float ScrollRect::horizontalNormalizedPosition() { return NormalizedPosition(0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedPosition(1); }
Vector2 ScrollRect::normalizedPosition() { return {NormalizedPosition(0), NormalizedPosition(1)}; }

void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

// The inverse of NormalizedPosition: with the view at 0..100 and content 300 long, 0.25 puts the
// low edge at 0 - 0.25 x 200 = -50. value is not clamped, and the position is written directly, so
// an axis switched off for dragging moves too.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.get();
  if (!c || !std::isfinite(value)) return;
  LayoutRebuilder::RebuildDirty(c);
  UpdateBounds();
  float hidden = Size(contentBounds_, axis) - Size(viewBounds_, axis);
  float targetMin = Min(viewBounds_, axis) - value * hidden;
  float shift = targetMin - Min(contentBounds_, axis);
  if (std::fabs(shift) > 0.01f) {
    Vector2 p = c->anchoredPosition();
    At(p, axis) += shift;
    c->set_anchoredPosition(p);
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).get();
    if (!bar) continue;
    float cs = Size(contentBounds_, axis);
    // Pulling past an edge shrinks the handle: view 100, content 400 and an offset of 20 give (100
    // - 20) / 400 = 0.2 instead of 0.25.
    bar->set_size(cs > 0 ? std::clamp((Size(viewBounds_, axis) - std::fabs(At(offset, axis))) / cs, 0.0f, 1.0f) : 1);
    // With a notification, the bar's listener would call SetNormalizedPosition and move the
    // content in turn.
    bar->SetValueWithoutNotify(NormalizedPosition(axis));
  }
}

void ScrollRect::HookScrollbars() {
  Scrollbar* h = horizontalScrollbar.get();
  Scrollbar* v = verticalScrollbar.get();
  // The raw pointers are compared as well: if a hooked bar's Ref turns null, h and the Ref agree,
  // but hookedH_ still differs and the hooks are renewed.
  if (h == hookedHRef_.get() && v == hookedVRef_.get() && h == hookedH_ && v == hookedV_) return;
  UnhookScrollbars();
  if (h) hListener_ = h->onValueChanged.AddListener([this](float x) { SetNormalizedPosition(x, 0); });
  if (v) vListener_ = v->onValueChanged.AddListener([this](float y) { SetNormalizedPosition(y, 1); });
  hookedH_ = h;
  hookedV_ = v;
  hookedHRef_ = h;
  hookedVRef_ = v;
}

void ScrollRect::UnhookScrollbars() {
  if (Scrollbar* h = hookedHRef_.get()) h->onValueChanged.RemoveListener(hListener_);
  if (Scrollbar* v = hookedVRef_.get()) v->onValueChanged.RemoveListener(vListener_);
  hookedH_ = hookedV_ = nullptr;
  hookedHRef_ = nullptr;
  hookedVRef_ = nullptr;
  hListener_ = vListener_ = 0;
}

void ScrollRect::OnEnable() {
  hasPrev_ = false;
  HookScrollbars();
}

void ScrollRect::OnDisable() {
  UnhookScrollbars();
  // Otherwise a drag cut off by disabling would carry on once the object is enabled again.
  dragging_ = false;
  velocity_ = {};
}

}  // namespace kiln

KILN_REGISTER(kiln::ScrollRect)
