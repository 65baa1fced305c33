// Template26Player: the side runner's player. It never moves sideways; under its own simple
// physics it either jumps on a tap or the space key (optionally from a ground, at most twice
// before landing), or rises while the finger or the space key is held and sinks otherwise.
// Correct objects it meets pay and may give a life back; wrong ones shake the screen and cost
// a life. The last life, or falling out of the bottom of the screen, restarts the scene.
#pragma once

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "scene/play_obj.h"
#include "scene/zelk_sound.h"
#include "templates/arcade/runner_kit/runner_lives.h"

namespace kiln {
class Collider2D;
}
namespace Quorvik::Particles {
class ParticleShakeScreen;
}

namespace Vellum {

class Template26Player : public kiln::MonoBehaviour, public kiln::IPhysicsCallbacks {
  KILN_COMPONENT(Template26Player, kiln::MonoBehaviour)

 public:
  static constexpr int STAT_JUMP = 100;
  static constexpr int STAT_RUN = 101;
  static constexpr int STAT_FAILED = 102;
  static constexpr int STAT_ENABLED = 103;
  static constexpr int STAT_DISABLED = 104;
  static constexpr int STAT_FINISHED = 105;

  bool continuousControl = false;
  float gravity = 10;
  float jumpSpeed = 10;
  bool groundEnabled = false;
  bool enableRotation = false;
  ZelkSound jumpSound;

  int state = STAT_ENABLED;
  kiln::Vector2 pos;
  kiln::Vector2 speed;
  float maxSpeedY = 5;
  float initialGravity = 0;
  int jumpCount = 0;
  bool clicked = false;
  bool controlStarted = false;
  bool skipJump = false;
  float minY = 0;
  float playerAngle = 0;
  kiln::Vector2 size;
  int livesLeft = 0;
  RunnerLives lives;
  kiln::Ref<PlayObj> playObj;
  kiln::Ref<kiln::Collider2D> collider;
  kiln::Ref<Quorvik::Particles::ParticleShakeScreen> shake;

  void Awake() override;
  void Start() override;
  void Update() override;
  void DisableMovement(bool disable);
  void FinishMovements() { state = STAT_FINISHED; }
  void ResetPosition();
  void RestartScene();
  bool IsOutOfScreen(kiln::Vector2 position, int direction) const;
  void OnTriggerEnter2D(kiln::Collider2D* other) override;
  void OnCollisionEnter2D(kiln::Collision2D& collision) override;
  void Touched(kiln::GameObject* other);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("continuousControl", &Template26Player::continuousControl)
        .add("gravity", &Template26Player::gravity)
        .add("jumpSpeed", &Template26Player::jumpSpeed)
        .add("groundEnabled", &Template26Player::groundEnabled)
        .add("enableRotation", &Template26Player::enableRotation)
        .add("jumpSound", &Template26Player::jumpSound);
  }

 private:
  void UpdatePosition(float dt);
  void UpdateMovement(float dt);
  void SetRotationZ(float z);
  float RotationZ() const;
  kiln::Vector3 BasePosition() const;
  void SetBasePosition(kiln::Vector3 p);
  kiln::Routine RestartLater();
};

}  // namespace Vellum
