/*
 * Moves the player by simple vertical physics. Each frame UpdatePosition first applies the current
 * speed to `pos`, then UpdateMovement reads the input and changes the speed for the next frame.
 * `state` decides how much of this runs, and `controlStarted` holds gravity back until the first
 * input. Both physics callbacks end in Touched, which pays, takes lives and may start the delayed
 * reload.
 */
#include "templates/arcade/side_runner/template26_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/particle_shake_screen.h"
#include "engine/anim/skeleton.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"
#include "scene/coin_wallet.h"
#include "scene/game_manager.h"
#include "scene/level_progress.h"
#include "templates/arcade/side_runner/template26_road_object.h"

namespace Vellum {

void Template26Player::Awake() { collider.reset(GetComponent<kiln::Collider2D>()); }

kiln::Vector3 Template26Player::BasePosition() const {
  return playObj ? playObj->m_position : transform()->position();
}

// Writes both places, because BasePosition reads the PlayObj when there is one and the transform
// otherwise.
void Template26Player::SetBasePosition(kiln::Vector3 p) {
  if (PlayObj* o = playObj.get()) o->m_position = p;
  transform()->set_position(p);
}

float Template26Player::RotationZ() const {
  return playObj ? playObj->m_eulerAngles.z : transform()->eulerAngles().z;
}

void Template26Player::SetRotationZ(float z) {
  if (PlayObj* o = playObj.get()) o->m_eulerAngles = {0, 0, z};
  transform()->set_eulerAngles({0, 0, z});
}

// The transform's position goes into the PlayObj first, since ResetPosition and `minY` read it
// back through BasePosition. The height where the player is placed thus becomes its ground level.
void Template26Player::Start() {
  playObj.reset(GetComponent<PlayObj>());
  if (playObj) playObj->m_position = transform()->position();
  controlStarted = false;
  SetRotationZ(0);
  ResetPosition();
  kiln::Vector3 s = transform()->localScale();
  if (auto* r = GetComponent<kiln::SpriteRenderer>(); r && r->sprite) size = {r->sprite->size().x * s.x, r->sprite->size().y * s.y};
  minY = BasePosition().y;
  state = STAT_ENABLED;
  playerAngle = RotationZ();
  auto* sh = gameObject()->AddComponent<Quorvik::Particles::ParticleShakeScreen>();
  sh->amount = 10;
  sh->speed = 2;
  shake.reset(sh);
  livesLeft = lives.Collect();
}

void Template26Player::ResetPosition() {
  SetRotationZ(playerAngle);
  kiln::Vector3 p = BasePosition();
  pos = {p.x, p.y};
  speed = {0, 0};
  controlStarted = false;
}

// Pausing leaves `speed` and `pos` alone, so a jump goes on where it stopped.
void Template26Player::DisableMovement(bool disable) {
  kiln::SkeletonAnimation* skel = playObj ? playObj->skeletonAnimation.get() : nullptr;
  if (disable) {
    state = STAT_DISABLED;
    if (skel) skel->timeScale = 0;
  } else {
    skipJump = true;  // the tap that continued the game does not jump
    state = STAT_ENABLED;
    if (skel) skel->timeScale = 1;
  }
}

void Template26Player::RestartScene() {
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) kiln::SceneManager::LoadScene(s->name);
  if (GameManager* gm = GameManager::instance()) gm->ForceFadeIn(false);
}

kiln::Routine Template26Player::RestartLater() {
  co_await kiln::WaitForSeconds{0.5f};
  RestartScene();
}

// A `direction` of 1 or more tests the top, anything else the bottom. On a screen 1080 high with a
// collider 1 unit high, the top test passes above 540 + 100 = 640 and the bottom test below -5 -
// 100 = -105. Without a camera nothing counts as outside.
bool Template26Player::IsOutOfScreen(kiln::Vector2 position, int direction) const {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return false;
  float s = cam->WorldToScreenPoint({position.x, position.y, 0}).y;
  float h = collider ? collider->bounds().size().y : 0;
  const int H = kiln::Screen::height();
  if (direction >= 1) return s - 100 * h > static_cast<float>(H / 2);
  return s + 100 * h < -static_cast<float>(H / 200);
}

void Template26Player::Update() {
  const float dt = kiln::Time::deltaTime();
  if (state == STAT_FAILED || state == STAT_FINISHED) {
    UpdatePosition(dt);
    // Set again every frame, so a failed or finished player still moves under gravity while its
    // taps are swallowed.
    skipJump = true;
    UpdateMovement(dt);
  } else if (state == STAT_ENABLED) {
    UpdatePosition(dt);
    UpdateMovement(dt);
    kiln::Vector3 b = BasePosition();
    if (IsOutOfScreen({b.x, b.y}, -1)) {
      state = STAT_FAILED;  // one reload only
      RestartScene();
    }
  }
}

void Template26Player::UpdateMovement(float dt) {
  if (!continuousControl) {
    initialGravity = gravity * 2 / 10;
    // The pull grows with the speed, which makes the jump float at its top. With gravity and
    // jumpSpeed at 10, initialGravity is 2: the pull is 10 * (2 + 1) / (2 + 1) = 10 at launch and
    // 10 * (0 + 1) / 3 = 3.3 at the top.
    if (controlStarted)
      speed.y -= dt * gravity * (std::fabs(speed.y) + jumpSpeed / 10) / (initialGravity + jumpSpeed / 10);
    bool click = kiln::Input::GetKeyDown(kiln::KeyCode::Space) || kiln::Input::GetMouseButtonUp(0);
    if (!click) return;
    if (skipJump) {
      skipJump = false;
      return;
    }
    // Counts 0 and 1 pass, so two jumps are possible before a landing clears the count. Without a
    // ground the count stays 0 and no tap is refused here.
    if (jumpCount <= 1) {
      speed.y = initialGravity;
      if (groundEnabled) ++jumpCount;
      if (playObj) playObj->PlaySound(jumpSound, true, false);
    }
    clicked = false;
    controlStarted = true;
    return;
  }
  if (playObj) playObj->TriggerEvent(PlayObj::IDLE);
  const bool held = kiln::Input::GetKey(kiln::KeyCode::Space) || kiln::Input::GetMouseButton(0);
  if (held && state == STAT_ENABLED) {
    if (enableRotation && RotationZ() < playerAngle + 30) SetRotationZ(RotationZ() + gravity * 1.4f * dt);
    // A press cancels the sinking speed at once, just as a release further down cancels the rising
    // speed.
    if (speed.y < 0) speed.y = 0;
    if (IsOutOfScreen(pos, 1)) speed.y = 0;
    else speed.y += gravity * 21 * dt / 100;
    if (playObj && !(jumpSound.source && jumpSound.source->isPlaying())) playObj->PlaySound(jumpSound, true, false);
    controlStarted = true;
  } else if (controlStarted) {
    if (enableRotation && RotationZ() > playerAngle - 30) SetRotationZ(RotationZ() - gravity * 1.4f * dt);
    if (playObj) playObj->PauseSound(jumpSound);
    if (speed.y > 0) speed.y = 0;
    speed.y -= gravity * 21 * dt / 100;
  }
}

void Template26Player::UpdatePosition(float dt) {
  if (continuousControl && !controlStarted) return;
  const float limit = maxSpeedY * gravity / 10;
  speed.y = std::clamp(speed.y, -limit, limit);
  pos = {pos.x + speed.x * dt, pos.y + speed.y * dt};
  kiln::Vector3 b = BasePosition();
  if (!continuousControl) {
    // The tilt follows a sine of the speed: with a limit of 5, a speed of 2.5 gives the full 5
    // degrees and a speed of 5 gives none. The check on `limit` avoids a division by zero.
    if (enableRotation && pos.y > minY && limit > 0)
      SetRotationZ(playerAngle + 5 * std::sin(speed.y * std::numbers::pi_v<float> / limit));
    // Gravity also pulls a standing player below `minY`, so this snap back is what keeps it on the
    // ground and allows new jumps.
    if (groundEnabled && pos.y < minY) {
      speed.y = 0;
      pos.y = minY;
      jumpCount = 0;
      SetRotationZ(playerAngle);
    }
    SetBasePosition({pos.x, pos.y, b.z});
    return;
  }
  kiln::Camera* cam = kiln::Camera::main();
  float s = cam ? cam->WorldToScreenPoint({pos.x, pos.y, 0}).y : 0;
  float h = collider ? collider->bounds().size().y : 0;
  // Same test as IsOutOfScreen with direction 1. Beyond that line a lower position is still taken
  // over, so the player can sink back.
  if (s - 100 * h > static_cast<float>(kiln::Screen::height() / 2)) {
    if (pos.y < b.y || pos.y < 0) SetBasePosition({pos.x, pos.y, b.z});
  } else {
    SetBasePosition({pos.x, pos.y, b.z});
  }
}

void Template26Player::Touched(kiln::GameObject* other) {
  auto* road = other ? other->GetComponent<Template26RoadObject>() : nullptr;
  // Disappear sets `collected`, so a second contact with the same object neither pays nor costs
  // again.
  if (!road || road->collected) return;
  PlayObj* rp = road->playObj.get();
  if (rp) rp->TriggerEvent(PlayObj::CLICK);
  kiln::Vector3 at = road->BasePosition();
  if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(road->coinsValue, at);
  if (LevelProgress* l = LevelProgress::instance()) l->AddExp(road->expValue, at);
  if (road->correctObject) {
    if (playObj) playObj->TriggerEvent(PlayObj::CORRECT);
    if (rp && lives.GivesLife(rp->imgID)) lives.GiveBack(livesLeft);
  } else {
    if (playObj) playObj->TriggerEvent(PlayObj::WRONG);
    if (Quorvik::Particles::ParticleShakeScreen* s = shake.get()) s->Play();
    // When no lives are counted, a wrong object cannot fail the player. The check on `state` keeps
    // further hits from starting a second reload.
    if (lives.count() > 0 && state != STAT_FAILED && lives.TakeOne(livesLeft)) {
      state = STAT_FAILED;
      if (GameManager* gm = GameManager::instance()) gm->ForceFadeIn(true);
      StartCoroutine(RestartLater());
    }
  }
  road->PlayHitSound();
  road->Disappear();
}

void Template26Player::OnTriggerEnter2D(kiln::Collider2D* other) { Touched(other ? other->gameObject() : nullptr); }

void Template26Player::OnCollisionEnter2D(kiln::Collision2D& collision) { Touched(collision.gameObject()); }

}  // namespace Vellum

KILN_REGISTER(Vellum::Template26Player)
