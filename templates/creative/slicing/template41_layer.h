// Template41Layer: a thrown object of the swipe-slicing scene. The scene's templates wait
// below the screen; their copies are thrown up (Launch), and a swipe through one (the trail's
// circle collider, or the scene's ray check between trail points) halves it: two halves that
// show one side of the sprite each fly apart as children of the object, which then pays once.
// An object below the bottom line is missed and destroyed on the next frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "scene/play_obj.h"
#include "templates/creative/slicing/sliceable_template.h"

namespace Quorvik::Particles {
class ParticlePresetController;
}

namespace Vellum {

class Template41Layer : public SliceableTemplate, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(Template41Layer, SliceableTemplate)

 public:
  enum State { STATE_LAUNCHED = 100, STATE_ACTIVE = 101, STATE_INACTIVE = 102, STATE_DESTROYED = 103, STATE_MISSED = 104 };
  static constexpr int SCENE_LAYER = 8;
  static constexpr float initial_y_offset = 3;

  std::shared_ptr<kiln::Material> halfHiddenMaterial;
  kiln::Ref<kiln::SpriteRenderer> spriteRenderer;
  kiln::Ref<Quorvik::Particles::ParticlePresetController> particles;
  std::shared_ptr<kiln::AudioClip> swipe_sound, hit_sound;
  int coinsValue = 0, expValue = 0;
  kiln::Ref<PlayObj> playObj;
  float throwForceMultiplier = 1;
  float maxForceVectorMagnitude = 250;

  bool sliced = false;
  bool awarded = false;
  int layerState = 0;
  std::vector<std::function<void()>> OnDestroyed;
  float spanLeft = 0, spanRight = 0, bottom_line = 0;
  kiln::Vector2 direction;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(kiln::Collider2D* other) override;

  void SetStartPosition();
  void Launch();
  void GiveCoins();
  void PlaySound(const std::shared_ptr<kiln::AudioClip>& clip);
  void PerformSlicing();
  kiln::GameObject* Slice(bool hideLeft);
  kiln::Rigidbody2D* CopyRigidbody2D(kiln::Rigidbody2D* body, kiln::GameObject* half);
  void Copy(kiln::GameObject* layer, kiln::GameObject* object);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("halfHiddenMaterial", &Template41Layer::halfHiddenMaterial)
        .add("spriteRenderer", &Template41Layer::spriteRenderer)
        .add("particles", &Template41Layer::particles)
        .add("swipe_sound", &Template41Layer::swipe_sound)
        .add("hit_sound", &Template41Layer::hit_sound)
        .add("coinsValue", &Template41Layer::coinsValue)
        .add("expValue", &Template41Layer::expValue)
        .add("playObj", &Template41Layer::playObj)
        .add("throwForceMultiplier", &Template41Layer::throwForceMultiplier)
        .add("maxForceVectorMagnitude", &Template41Layer::maxForceVectorMagnitude);
  }

 private:
  kiln::Ref<kiln::AudioSource> audio_;
  kiln::Vector2 lastPointer_;
  bool havePointer_ = false;
  bool started_ = false;
};

}  // namespace Vellum
