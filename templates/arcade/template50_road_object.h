// Template50RoadObject: an object of the three-lane runner that crosses the screen in one of
// three lanes. The scene's hidden data objects are cloned (DuplicateRoadObject); a clone
// enters at the screen edge of its lane, is hit (HitAction) or leaves the screen, and ends up
// ENDED, when the template parks it in its pool. The "hide" animation never switches it, so a
// hidden lane object keeps running its own logic.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/play_obj.h"
#include "scene/scene_object_traits.h"
#include "scene/zelk_sound.h"
#include "engine/core/kept_ref.h"

namespace kiln {
class SkeletonAnimation;
}

namespace Quorvik {

class Template50RoadObject : public kiln::MonoBehaviour, public Vellum::SceneObjectTraits {
  KILN_COMPONENT(Template50RoadObject, kiln::MonoBehaviour)

 public:
  enum GameState { ACTIVE = 0, FADE_OUT = 1, DISABLED = 2, WAITING_FOR_SOUND_END = 3, ENDED = 4 };
  static constexpr int LINE_COUNT = 3;

  // What the per-frame update reads comes first, together in one or two cache lines: with many
  // objects in a scene, each further line read a frame is likely a cache miss.
  GameState state = ACTIVE;
  bool horizontal = true;
  int side = 1;
  int speed = 0;  // tenths of a world unit per second
  kiln::Vector2 size;  // world size x 100
  kiln::Ref<Vellum::PlayObj> playObj;

 private:
  kiln::KeptRef<Vellum::PlayObj> movingPlayObj_;  // playObj, as the per-frame move reads it

 public:
  int angle = 0;
  bool correctObject = false;
  int coinsValue = 0;
  int expValue = 0;
  Vellum::ZelkSound hitSound;
  bool isRoadObjectData = true;

  kiln::Vector3 startPosition;
  int lane = 0;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<kiln::Component> animationController;
  kiln::Ref<kiln::Component> particleController;
  kiln::Ref<kiln::SkeletonAnimation> skeletonAnimation;
  kiln::Ref<kiln::AudioSource> audioSource;

  bool RunsWhileHidden() const override { return true; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void HitAction();
  void HideObject();
  void UpdatePosition();
  // The clone of this data object, inactive; the template activates it.
  Template50RoadObject* DuplicateRoadObject();
  // Puts the object at the screen edge of `lane` (0..2) and remembers it as its start.
  void PlaceInLane(int lane);
  bool HasLeftScreen() const;
  bool HasLeftScreen(kiln::Vector3 basePosition) const;
  // World y of screen row 0, world units per screen pixel and the screen's height in pixels,
  // from this frame's main camera and screen.
  static bool ScreenRows(float& y0, float& perPixel, float& height);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("angle", &Template50RoadObject::angle)
        .add("speed", &Template50RoadObject::speed)
        .add("correctObject", &Template50RoadObject::correctObject)
        .add("coinsValue", &Template50RoadObject::coinsValue)
        .add("expValue", &Template50RoadObject::expValue)
        .add("hitSound", &Template50RoadObject::hitSound);
  }

 private:
  void TakeParts();
  void SetBasePosition(kiln::Vector3 p);
  kiln::Vector3 BasePosition() const;
  kiln::Vector3 BasePosition(const Vellum::PlayObj* o) const;
  // The per-frame move and screen test (UpdatePosition, HasLeftScreen), and the move of an object
  // without a PlayObj.
  inline void Move();
  void MoveTransform();
  inline bool LeftScreen(kiln::Vector3 basePosition) const;
  bool started_ = false;
};

}  // namespace Quorvik
