// Template26RoadObject: an object that crosses the side runner's screen towards the player,
// at the height where the designer placed its data object. The player collects it (correct or
// wrong); it then disappears, and the template destroys it once its sounds and animations
// have ended.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/play_obj.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class Template26RoadObject : public kiln::MonoBehaviour {
  KILN_COMPONENT(Template26RoadObject, kiln::MonoBehaviour)

 public:
  static constexpr int STAT_ACTIVE = 100;
  static constexpr int STAT_DISAPPEARING = 101;
  static constexpr int STAT_WAITING_FOR_SOUND_END = 102;
  static constexpr int STAT_DELETED = 103;

  int angle = 180;
  int speed = 0;  // horizontal speed: speed / 10 whole world units per second
  bool correctObject = false;
  int coinsValue = 0;
  int expValue = 0;
  ZelkSound hitSound;
  bool isRoadObjectData = true;
  bool paused = false;

  int state = STAT_ACTIVE;
  bool horizontal = true;
  int side = -1;
  kiln::Vector2 size;  // world size x 100
  bool collected = false;
  bool disappeared = false;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;

  void Start() override;
  void Update() override;
  void PlayHitSound();
  void Disappear();
  void SetVisible(bool visible);
  Template26RoadObject* DuplicateRoadObject();
  kiln::Vector3 BasePosition() const;
  void SetBasePosition(kiln::Vector3 p);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("angle", &Template26RoadObject::angle)
        .add("speed", &Template26RoadObject::speed)
        .add("correctObject", &Template26RoadObject::correctObject)
        .add("coinsValue", &Template26RoadObject::coinsValue)
        .add("expValue", &Template26RoadObject::expValue)
        .add("hitSound", &Template26RoadObject::hitSound);
  }

 private:
  void Move();
  bool started_ = false;
};

}  // namespace Vellum
