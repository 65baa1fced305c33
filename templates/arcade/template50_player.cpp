/*
 * Drives the player from its entrance to the restart of the scene. Start measures the screen in
 * two units: world limits that hold a followed position on screen, and lane centres in pixels,
 * which pointer positions are compared with directly. Update waits for the start animation, then
 * each ActiveStep turns pointer and keys into lane changes, following or shots. Movement goes
 * through BasePosition and SetBasePosition, which keep the PlayObj and the transform in agreement.
 * Physics contacts all end in Touched, which pays or takes from the shared life count.
 */
#include "templates/arcade/template50_player.h"

#include <cmath>

#include "effects/particle_shake_screen.h"
#include "effects/scripted_animation_controller.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "engine/scene/scene_manager.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/game_manager.h"
#include "scene/level_progress.h"
#include "templates/arcade/template50.h"
#include "templates/arcade/template50_bullet.h"
#include "templates/arcade/template50_road_object.h"

namespace Quorvik {

using Vellum::PlayObj;

// The guard matters because fireRate is divided in place: a second run would turn 0.4 into 0.04.
void Template50Player::Awake() {
  if (awake_) return;
  awake_ = true;
  if (mainPlayer)
    for (Template50Player* other : kiln::FindObjectsOfType<Template50Player>())
      if (other != this && !other->mainPlayer) other->transform()->SetParent(transform(), true);
  fireRate /= 10;
  usedBullets.clear();
  horizontal = controlType == LEFT_AND_RIGHT;
  zIndex = transform()->position().z;
}

// The PlayObj's base position leaves out what animations add, so movement is reckoned from it and
// not from the transform.
kiln::Vector3 Template50Player::BasePosition() const {
  return playObj ? playObj->m_position : transform()->position();
}

void Template50Player::SetBasePosition(kiln::Vector3 p) {
  if (PlayObj* o = playObj.get()) o->m_position = p;
  transform()->set_position(p);
}

void Template50Player::Start() {
  playObj.reset(GetComponent<PlayObj>());
  if (playObj) playObj->m_position = transform()->position();
  if (PlayObj* p = playObj.get(); p && !mainPlayer) p->disablePositionOverrideByAnimation = true;
  kiln::Camera* cam = kiln::Camera::main();
  if (cam) {
    kiln::Vector3 lo = cam->ViewportToWorldPoint({0, 0, 0});
    minPosition = {lo.x, lo.y};
    maxPosition = {cam->ViewportToWorldPoint({1, 0, 0}).x, cam->ViewportToWorldPoint({0, 1, 0}).y};
  }
  kiln::Vector3 s = transform()->localScale();
  // The size is in world units, scale included; a mesh with empty bounds counts as 1 by 1.
  if (auto* r = GetComponent<kiln::SpriteRenderer>(); r && r->sprite) {
    size = {r->sprite->size().x * s.x, r->sprite->size().y * s.y};
  } else if (auto* m = GetComponent<kiln::MeshRenderer>()) {
    kiln::Vector3 b = m->bounds().size();
    size = (b.x == 0 && b.y == 0) ? kiln::Vector2{1, 1} : kiln::Vector2{b.x * s.x, b.y * s.y};
  }
  // The limits apply to the centre, so they move in by half the size: a view from -5 to 5 and a
  // width of 2 give -4 to 4.
  minPosition = {minPosition.x + size.x / 2, minPosition.y + size.y / 2};
  maxPosition = {maxPosition.x - size.x / 2, maxPosition.y - size.y / 2};
  state = START_ANIMATION;
  auto* sh = gameObject()->AddComponent<Particles::ParticleShakeScreen>();
  sh->amount = 10;
  sh->speed = 2;
  shake.reset(sh);
  livesLeft = lives.Collect();
  const float W = static_cast<float>(kiln::Screen::width()), H = static_cast<float>(kiln::Screen::height());
  // Lane centres in pixels, at the odd sixths of the usable span. A width of 1000 gives 162.5,
  // 487.5 and 812.5; a height of 1000, whose lowest fifth is left out, gives about 333, 600 and
  // 867.
  for (int n = 0; n < LINE_COUNT; ++n)
    linePos[n] = horizontal ? (W - 0.025f * W) / LINE_COUNT * 0.5f * (2 * n + 1)
                            : 0.2f * H + (H - 0.2f * H) / LINE_COUNT * 0.5f * (2 * n + 1);
  // The player is taken to stand in the middle lane already, so a first request for lane 1 moves
  // nothing.
  lineNum = 1;
}

void Template50Player::Update() {
  if (state == START_ANIMATION) {
    if (!mainPlayer) return;
    PlayObj* p = playObj.get();
    // Without a PlayObj or a start animation, play begins on the first update. The template is
    // enabled at the same moment as the player.
    if (!p || !p->HasAnimationSlot(PlayObj::START) || p->AnimationSlotCompletedPercentage(PlayObj::START) > 99) {
      state = ACTIVE;
      if (auto* t = dynamic_cast<Template50*>(Vellum::Template::activeInstance())) t->state = Vellum::Template::STAT_ENABLED;
    }
    return;
  }
  if (state == ACTIVE) ActiveStep();
}

// Moves at most one step towards the target and lands on it when it is nearer than that. With
// speed 1 and a frame of 0.02 s the step is 0.12 units.
void Template50Player::FollowPointer(kiln::Vector3 target, float dt) {
  kiln::Vector3 p = BasePosition();
  kiln::Vector2 to{target.x - p.x, target.y - p.y};
  float d = to.magnitude();
  float step = movementSpeed * 6 * dt;
  if (d > 0) {
    float k = d <= step ? 1 : step / d;
    p.x += to.x * k;
    p.y += to.y * k;
  }
  kiln::Vector3 a;  // what the animations add now
  if (PlayObj* o = playObj.get())
    if (auto* c = dynamic_cast<ScriptedAnimations::ScriptedAnimationController*>(o->scriptedAnimator()))
      a = c->frameData().position();
  // The limits shift against the animation's offset so that base plus offset stays on screen: with
  // a limit of 4 and an offset of 1, the base stops at 3.
  p.x = std::clamp(p.x, minPosition.x - a.x, maxPosition.x - a.x);
  p.y = std::clamp(p.y, minPosition.y - a.y, maxPosition.y - a.y);
  SetBasePosition(p);
}

void Template50Player::ActiveStep() {
  const float dt = kiln::Time::deltaTime();
  // Only a new press clears the flag, so a finger that slides off the home button still steers
  // nothing until it is lifted and pressed again.
  if (kiln::Input::GetMouseButtonDown(0)) touchingHomeBtn = false;
  auto* t = dynamic_cast<Template50*>(Vellum::Template::activeInstance());
  if (t && t->IsTouchingHomeBtn()) {
    touchingHomeBtn = true;
    return;
  }
  if (!touchingHomeBtn && kiln::Input::GetMouseButton(0)) {
    kiln::Vector3 m = kiln::Input::mousePosition();
    if (touchAndHoldControl && mainPlayer) {
      if (kiln::Camera* cam = kiln::Camera::main()) FollowPointer(cam->ScreenToWorldPoint(m), dt);
      ShootBullet();
    } else {
      MoveToClosestLine(horizontal ? m.x : m.y);
    }
  }
  // The keyboard: arrows along the lane axis, space shoots.
  if (mainPlayer) {
    const kiln::KeyCode back = horizontal ? kiln::KeyCode::LeftArrow : kiln::KeyCode::DownArrow;
    const kiln::KeyCode ahead = horizontal ? kiln::KeyCode::RightArrow : kiln::KeyCode::UpArrow;
    if (touchAndHoldControl) {
      kiln::Vector3 p = BasePosition();
      float dir = (kiln::Input::GetKey(ahead) ? 1.f : 0.f) - (kiln::Input::GetKey(back) ? 1.f : 0.f);
      // The target lies 100 units away merely to give a direction; the step limit in FollowPointer
      // sets the speed, and its clamp holds here too.
      if (dir != 0) FollowPointer(horizontal ? kiln::Vector3{p.x + dir * 100, p.y, p.z} : kiln::Vector3{p.x, p.y + dir * 100, p.z}, dt);
    } else {
      if (kiln::Input::GetKeyDown(back) && lineNum > 0) MoveTo(lineNum - 1);
      if (kiln::Input::GetKeyDown(ahead) && lineNum < LINE_COUNT - 1) MoveTo(lineNum + 1);
    }
    if (kiln::Input::GetKey(kiln::KeyCode::Space)) ShootBullet();
  }
  // The timer runs down at double speed: the default fireRate of 4 becomes 0.4 in Awake, which
  // makes about 0.2 s between shots.
  if (bullet && fireTimer > 0) fireTimer -= 2 * dt;
}

void Template50Player::MoveToClosestLine(float p) {
  int best = 0;
  float bestDistance = 9999;
  for (int n = 0; n < LINE_COUNT; ++n) {
    float d = std::fabs(linePos[n] - p);
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  MoveTo(best);
}

void Template50Player::MoveTo(int lane) {
  // A held pointer asks for its lane every frame; this return keeps the sound and the move from
  // starting over each time.
  if (lane == lineNum || lane < 0 || lane >= LINE_COUNT) return;
  if (swipeSound.hasClip()) Vellum::AudioPlayer::PlayAudioClip(swipeSound.audioClip, nullptr, 1, false, false);
  // Two running moves would both step towards linePosition and double the speed, so the old one
  // stops first.
  if (moving_) StopCoroutine(moving_);
  kiln::Camera* cam = kiln::Camera::main();
  kiln::Vector3 p = BasePosition();
  if (horizontal) {
    float x = cam ? cam->ScreenToWorldPoint({linePos[lane], 0, 0}).x : p.x;
    linePosition = {x, p.y};
  } else {
    float y = cam ? cam->ScreenToWorldPoint({0, linePos[lane], 0}).y : p.y;
    linePosition = {p.x, y};
  }
  moving_ = StartCoroutine(MoveToPosition());
  lineNum = lane;
}

// Ends within 0.01 units of the lane. Each step writes back the z stored in Awake, so a lane
// change can't alter the depth.
kiln::Routine Template50Player::MoveToPosition() {
  for (;;) {
    kiln::Vector3 p = BasePosition();
    kiln::Vector2 to{linePosition.x - p.x, linePosition.y - p.y};
    float d = to.magnitude();
    if (d <= 0.01f) co_return;
    float step = movementSpeed * 8 * kiln::Time::deltaTime();
    float k = d <= step ? 1 : step / d;
    SetBasePosition({p.x + to.x * k, p.y + to.y * k, zIndex});
    co_await kiln::NextFrame{};
  }
}

bool Template50Player::ShootBullet() {
  if (fireTimer > 0 || !bullet) return false;
  fireTimer = fireRate;
  Template50Bullet* b = nullptr;
  // Waiting bullets are reused before a new one is made; entries whose bullet is gone are dropped
  // on the way.
  while (!usedBullets.empty() && !b) {
    b = usedBullets.front().get();
    usedBullets.erase(usedBullets.begin());
  }
  kiln::Vector3 at = BasePosition();
  if (b) {
    b->SetBasePosition(at);
  } else {
    kiln::GameObject* go = kiln::Instantiate(bullet->gameObject(), at, kiln::Quaternion::identity());
    go->SetActive(true);
    b = go->GetComponent<Template50Bullet>();
    if (!b) return false;
    b->player.reset(this);
    b->SetBasePosition(at);
  }
  b->Shoot();
  return true;
}

void Template50Player::RestartScene() {
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) kiln::SceneManager::LoadScene(s->name);
  if (Vellum::GameManager* gm = Vellum::GameManager::instance()) gm->ForceFadeIn(false);
}

kiln::Routine Template50Player::RestartLater() {
  co_await kiln::WaitForSeconds{0.5f};
  RestartScene();
}

// HitAction takes the object out of ACTIVE at once, so further contacts with it return at the
// state test and it pays or costs only once.
void Template50Player::Touched(kiln::GameObject* other) {
  auto* road = other ? other->GetComponent<Template50RoadObject>() : nullptr;
  if (!road || road->state != Template50RoadObject::ACTIVE) return;
  road->HitAction();
  PlayObj* rp = road->playObj.get();
  if (road->correctObject) {
    kiln::Vector3 at = rp ? rp->m_position : road->transform()->position();
    if (Vellum::CoinWallet* w = Vellum::CoinWallet::instance()) w->AddCoins(road->coinsValue, at);
    if (Vellum::LevelProgress* l = Vellum::LevelProgress::instance()) l->AddExp(road->expValue, at);
    if (rp && lives.GivesLife(rp->imgID)) lives.GiveBack(livesLeft);
    return;
  }
  if (PlayObj* p = playObj.get()) p->TriggerEvent(PlayObj::WRONG);
  if (Particles::ParticleShakeScreen* s = shake.get()) s->Play();
  // With a life count of zero, wrong objects only shake the screen. STAT_FAILED keeps this player
  // from starting a second restart and also stops its ActiveStep.
  if (lives.count() == 0 || state == STAT_FAILED) return;
  if (lives.TakeOne(livesLeft)) {
    state = STAT_FAILED;
    if (Vellum::GameManager* gm = Vellum::GameManager::instance()) gm->ForceFadeIn(true);
    StartCoroutine(RestartLater());
  }
}

void Template50Player::OnTriggerEnter2D(kiln::Collider2D* other) { Touched(other ? other->gameObject() : nullptr); }

void Template50Player::OnCollisionEnter2D(kiln::Collision2D& collision) { Touched(collision.gameObject()); }

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template50Player)
