// Template50Bullet: a shot of the three-lane runner's player. The scene's bullet is a template
// that the runner switches off and the player copies; a copy flies along `fireDirection`,
// hits wrong road objects (never correct ones) and, once off screen, waits in its player's
// pool for the next shot.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/play_obj.h"

namespace Quorvik {

class Template50Player;

class Template50Bullet : public kiln::MonoBehaviour, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(Template50Bullet, kiln::MonoBehaviour)

 public:
  enum GameState { ACTIVE = 0, DISABLED = 1 };

  std::shared_ptr<kiln::AudioClip> shootSound;
  kiln::Ref<Template50Player> player;
  kiln::Vector3 fireDirection{1, 0, 0};
  float speed = 10;

  GameState state = ACTIVE;
  kiln::Ref<Vellum::PlayObj> playObj;
  kiln::Ref<kiln::AudioSource> audioSource;
  kiln::Vector2 size;

  void Awake() override;
  void Update() override;
  void Shoot();
  void EnableCollider(bool enable);
  kiln::Vector3 BasePosition() const;
  void SetBasePosition(kiln::Vector3 p);
  void OnTriggerEnter2D(kiln::Collider2D* other) override;
  void OnCollisionEnter2D(kiln::Collision2D& collision) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("shootSound", &Template50Bullet::shootSound)
        .add("player", &Template50Bullet::player)
        .add("fireDirection", &Template50Bullet::fireDirection)
        .add("speed", &Template50Bullet::speed);
  }

 private:
  void Touched(kiln::GameObject* other);
  void Spend();
};

}  // namespace Quorvik
