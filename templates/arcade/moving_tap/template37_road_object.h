// Template37RoadObject: a tappable object that moves across the screen. The scene's hidden
// data objects are cloned at their start point by Template37; a clone moves in one of four
// directions, is tapped (correct: pays and goes; wrong: shakes the screen and costs a life) or
// leaves the screen at the edge it moves to.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"
#include "templates/creative/tap/template21_object.h"

namespace kiln {
class SkeletonAnimation;
}

namespace Vellum {

class Template37RoadObject : public Template21Object {
  KILN_COMPONENT(Template37RoadObject, Template21Object)

 public:
  int angle = 0;      // 0 right, 90 down, 180 left, 270 up; other values stand still
  float speed = 0;    // tenths of a world unit per second
  kiln::Vector2 speedVector;
  kiln::Vector2 startPosition;
  kiln::Ref<PlayObj> playObj;
  bool destroyed = false;
  bool waitToDestroy = false;
  bool isRoadObjectData = true;
  kiln::Vector2 screenThreshold;
  kiln::Ref<kiln::Component> animationController;
  kiln::Ref<kiln::Component> particlePresetController;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<kiln::SkeletonAnimation> skeAnimation;

  void Awake() override;
  void Start() override;
  void Update() override;
  void SetClick() override;
  kiln::Routine WaitForAnimationEnds();
  Template37RoadObject* DuplicateRoadObject();
  void DuplicateSkeletalComponent(Template37RoadObject* clone);
  bool IsOutsideScreen() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("angle", &Template37RoadObject::angle)
        .add("speed", &Template37RoadObject::speed)
        .add("startPosition", &Template37RoadObject::startPosition);
  }

 private:
  bool started_ = false;
};

}  // namespace Vellum
