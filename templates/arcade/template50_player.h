// Template50Player: the player of the three-lane runner. While the finger is held it jumps to
// the nearest of three lanes, or (touch-and-hold) follows the finger and shoots; the arrow
// keys change lane and the space key shoots. Touching a correct road object pays and may give
// a life back; a wrong one shakes the screen and costs a life, and the last life restarts the
// scene. One main player takes the input; the others ride along as its children and leave
// their position to it instead of to their animations.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "scene/play_obj.h"
#include "scene/scene_object_traits.h"
#include "scene/zelk_sound.h"
#include "templates/arcade/runner_kit/runner_lives.h"

namespace Quorvik {

namespace Particles {
class ParticleShakeScreen;
}
class Template50;
class Template50Bullet;

class Template50Player : public kiln::MonoBehaviour, public kiln::IPhysicsCallbacks, public Vellum::SceneObjectTraits {
  KILN_COMPONENT(Template50Player, kiln::MonoBehaviour)

 public:
  static constexpr int LINE_COUNT = 3;
  static constexpr int DEFAULT_MOVE_SPEED = 140;
  static constexpr const char* TYPE_LEFT_RIGHT = "template_50_left_right";
  static constexpr const char* TYPE_UP_DOWN = "template_50_up_down";
  enum GameState { ACTIVE = 0, START_ANIMATION = 1, STAT_FAILED = 2, DISABLED = 3 };
  enum NavigationType { LEFT_AND_RIGHT = 0, UP_AND_DOWN = 1 };

  NavigationType controlType = LEFT_AND_RIGHT;
  bool touchAndHoldControl = false;
  bool mainPlayer = true;
  int movementSpeed = 1;
  float fireRate = 4;
  kiln::Ref<Template50Bullet> bullet;
  Vellum::ZelkSound swipeSound;

  GameState state = START_ANIMATION;
  bool horizontal = true;
  std::array<float, LINE_COUNT> linePos{};
  int lineNum = 1;
  kiln::Vector2 linePosition;
  float zIndex = 0;
  kiln::Vector2 minPosition, maxPosition, size;
  // One count for the whole scene, shared by every player.
  static inline int livesLeft = 0;
  Vellum::RunnerLives lives;
  bool touchingHomeBtn = false;
  float fireTimer = 0;
  std::vector<kiln::Ref<Template50Bullet>> usedBullets;
  kiln::Ref<Vellum::PlayObj> playObj;
  kiln::Ref<Particles::ParticleShakeScreen> shake;

  bool OwnsPosition() const override { return true; }

  void Awake() override;
  void Start() override;
  void Update() override;
  bool ShootBullet();
  void MoveToClosestLine(float p);
  void MoveTo(int lane);
  void RestartScene();
  void OnTriggerEnter2D(kiln::Collider2D* other) override;
  void OnCollisionEnter2D(kiln::Collision2D& collision) override;
  // What a contact with that object does (the physics callbacks come here).
  void Touched(kiln::GameObject* other);
  kiln::Vector3 BasePosition() const;
  void SetBasePosition(kiln::Vector3 p);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("controlType", &Template50Player::controlType)
        .add("touchAndHoldControl", &Template50Player::touchAndHoldControl)
        .add("mainPlayer", &Template50Player::mainPlayer)
        .add("movementSpeed", &Template50Player::movementSpeed)
        .add("fireRate", &Template50Player::fireRate)
        .add("bullet", &Template50Player::bullet)
        .add("swipeSound", &Template50Player::swipeSound);
  }

 private:
  kiln::Routine MoveToPosition();
  kiln::Routine RestartLater();
  void ActiveStep();
  void FollowPointer(kiln::Vector3 target, float dt);
  kiln::CoroutineHandle moving_;
  bool awake_ = false;
};

}  // namespace Quorvik
