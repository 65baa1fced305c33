// RectTransform: the transform of user-interface objects. It places a rectangle relative to its
// parent's rectangle: the anchors are points (0..1) of the parent rect, anchoredPosition is the
// pivot's offset from the anchor reference point, sizeDelta is the size beyond the anchors' span.
//   anchor box = parent rect min + parent size x anchorMin .. anchorMax
//   size       = anchor box size + sizeDelta
//   localPosition.xy = anchor box min + anchor box size x pivot + anchoredPosition
// anchoredPosition is what is kept: when the parent rect changes, the local position follows.
// Setting the local or world position (as a Transform) moves anchoredPosition with it. A root
// RectTransform (no RectTransform parent) has a parent rect of zero size at the origin.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace kiln {

class RectTransform : public Transform {
  KILN_COMPONENT(RectTransform, Transform)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 v);
  // Edges relative to the anchors (offsetMin: lower-left corner, offsetMax: upper-right).
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space: (-pivot x size, size).
  Rect rect() const;
  // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;

  // Re-places this rect and everything under it from the kept anchored positions.
  void ForceUpdateRectTransforms();
  // Counts changes that may change a rect or leave one unplaced anywhere (sizes, anchors,
  // pivots, parents, positions set from outside): while it stands, every placed rect is where
  // its anchors say.
  static uint64_t changeCount();

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    auto vec = [&t](const char* name, Vector2 (RectTransform::*get)() const, void (RectTransform::*set)(Vector2)) {
      t.add(name, [get, set](const Json& j, T& o, FieldContext& c) {
             Vector2 v = (o.*get)();
             if (FieldIO<Vector2>::Read(j, v, c)) (o.*set)(v);
           },
           [get](const T& o, FieldContext& c) { return FieldIO<Vector2>::Write((o.*get)(), c); });
    };
    vec("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin);
    vec("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax);
    vec("pivot", &RectTransform::pivot, &RectTransform::set_pivot);
    vec("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta);
    vec("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
  }

 protected:
  void OnTransformChanged() override;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference() const;  // in the parent's space
  void Place();                     // local position from the anchored position
  void Relayout();                  // Place this rect and every rect under it
  void Resized();                   // after a change of size, anchors or pivot: forget rects, relayout

  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0}, sizeDelta_{100, 100};
  Vector3 placed_{0, 0, 0};  // local position last set by Place
  bool placing_ = false;
  // The rect last worked out, the change count it was worked out at and the parent it had.
  mutable Rect rect_;
  mutable uint64_t rectGeneration_ = 0;
  mutable const Transform* rectParent_ = nullptr;
};

// Conversions between screen points and rect transforms. `camera` is null for overlay canvases
// (screen pixels are world units there).
struct RectTransformUtility {
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

// `t` as a RectTransform, or null. The exact type is tried first: rects walk up their parents
// on every query, and a full dynamic cast there is a large part of a long list's frame.
inline const RectTransform* AsRectTransform(const Transform* t) {
  if (!t) return nullptr;
  if (typeid(*t) == typeid(RectTransform)) return static_cast<const RectTransform*>(t);
  return dynamic_cast<const RectTransform*>(t);
}
inline RectTransform* AsRectTransform(Transform* t) {
  return const_cast<RectTransform*>(AsRectTransform(static_cast<const Transform*>(t)));
}

}  // namespace kiln
