// SliceTrail: the slicing kit's trail renderer. It lives on a child object of a SliceCutter,
// which moves it to the cutting position every frame; while the cutter is on, it keeps the
// positions of the last `time` seconds (real time) and draws them as a strip that narrows
// toward its tail. Its object carries a kinematic body so that a trigger collider on it (the
// swipe's circle collider) touches the objects it passes.
#pragma once

#include <vector>

#include "engine/core/object_context.h"
#include "engine/routine/mono_behaviour.h"

namespace kiln {

class CircleCollider2D;

class SliceTrail : public MonoBehaviour {
  KILN_COMPONENT(SliceTrail, MonoBehaviour)

 public:
  struct Point {
    Vector2 position;
    double bornAt = 0;  // real time
  };

  float time = 0.2f;    // seconds a point stays
  float width = 0.12f;  // world units at the head
  float minStep = 0.02f;
  Color color{1, 1, 1, 0.8f};
  int sortingOrder = 50;

  // Moves the trail to `at`; while `on`, a point joins when it moved at least minStep. Points
  // older than `time` leave, and the strip is drawn again.
  void Follow(Vector2 at, bool on);
  const std::vector<Point>& points() const { return points_; }
  // The circle trigger on the trail's object (radius `radius`, centred), added when missing.
  CircleCollider2D* EnsureCircleCollider(float radius);

  void Awake() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("time", &SliceTrail::time).add("width", &SliceTrail::width).add("color", &SliceTrail::color)
        .add("sortingOrder", &SliceTrail::sortingOrder);
  }

 private:
  void Rebuild();
  std::vector<Point> points_;
};

}  // namespace kiln
