/*
 * Turns a value and a size into the handle's anchors on its parent, the track, and turns pointer
 * positions on the track back into a value. Changes of value pass through Set, which clamps,
 * snaps, places the handle and notifies. OnBeginDrag records where the handle was grabbed, and
 * OnDrag relies on that through ValueAt; a press beside the handle pages instead.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace kiln {

void Scrollbar::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

RectTransform* Scrollbar::track() const {
  RectTransform* h = handleRect.get();
  return h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
}

void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = std::clamp(v, 0.0f, 1.0f);
  // With 5 steps the values are 0, 0.25, 0.5, 0.75 and 1: 0.6 gives round(2.4) / 4 = 0.5.
  if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::set_size(float s) {
  if (!std::isfinite(s)) return;
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  // Value 0.5 and size 0.2 give a movement of 0.4, so the handle spans 0.4 to 0.6 of the track;
  // value 1 makes it end at 1.
  float movement = value_ * (1 - size_);
  float lo = reversed() ? 1 - movement - size_ : movement;
  Vector2 amin{0, 0}, amax{1, 1};
  if (axis() == 0) { amin.x = lo; amax.x = lo + size_; }
  else { amin.y = lo; amax.y = lo + size_; }
  if (!(h->anchorMin() == amin)) h->set_anchorMin(amin);
  if (!(h->anchorMax() == amax)) h->set_anchorMax(amax);
}

bool Scrollbar::ValueAt(const PointerEventData& e, float& value) const {
  RectTransform* t = track();
  RectTransform* h = handleRect.get();
  if (!t || !h) return false;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*t, e.position, UICameraFor(t), local)) return false;
  Rect r = t->rect();
  int a = axis();
  float trackSize = a == 0 ? r.width : r.height;
  // The handle can travel only over the part of the track it does not cover. Track 200, size 0.2,
  // pointer at 100: the handle starts at 100 - 20 = 80 of 160, which gives 0.5. A handle that
  // fills the track yields no value.
  float remaining = trackSize * (1 - size_);
  if (remaining <= 0) return false;
  float handleStart = (a == 0 ? local.x - grabOffset_.x - r.x : local.y - grabOffset_.y - r.y) - trackSize * size_ * 0.5f;
  float v = handleStart / remaining;
  value = reversed() ? 1 - v : v;
  return true;
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // Reset first, so a drag begun off the handle centres it on the pointer.
  grabOffset_ = {};
  RectTransform* h = handleRect.get();
  if (e.button != PointerButton::Left || !IsInteractable() || !h) return;
  // Grabbed on the handle: it keeps its place under the pointer.
  if (RectTransformUtility::RectangleContainsScreenPoint(*h, e.pressPosition, UICameraFor(h))) {
    Vector2 local;
    RectTransform* t = track();
    if (t && RectTransformUtility::ScreenPointToLocalPointInRectangle(*t, e.pressPosition, UICameraFor(t), local)) {
      Vector3 c = t->InverseTransformPoint(h->TransformPoint({h->rect().center().x, h->rect().center().y, 0}));
      grabOffset_ = local - Vector2{c.x, c.y};
    }
  }
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  float v;
  if (ValueAt(e, v)) set_value(v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  RectTransform* h = handleRect.get();
  if (e.button != PointerButton::Left || !IsInteractable() || !h) return;
  if (RectTransformUtility::RectangleContainsScreenPoint(*h, e.position, UICameraFor(h))) return;
  // On the track: one page towards the pointer.
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.position, UICameraFor(h), local)) return;
  Vector2 c = h->rect().center();
  float along = axis() == 0 ? local.x - c.x : local.y - c.y;
  bool towardsEnd = along > 0;
  if (reversed()) towardsEnd = !towardsEnd;
  // A handle of size 0 still pages, by 0.1; Set clamps the sum at the ends.
  float page = size_ > 0 ? size_ : 0.1f;
  set_value(value_ + (towardsEnd ? page : -page));
}

}  // namespace kiln

KILN_REGISTER(kiln::Scrollbar)
