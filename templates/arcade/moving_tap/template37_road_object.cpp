/*
 * Moves one tappable object, answers its tap, and builds clones of the hidden data objects. A
 * clone is assembled while inactive, with direction, rewards, slots and sounds taken from its data
 * object; once activated it looks up its own components and hooks up the tap. From then on two
 * flags steer it: waitToDestroy stops movement and further taps, and destroyed asks Template37 to
 * remove the object on its next pass. Nothing here destroys the object itself.
 */
#include "templates/arcade/moving_tap/template37_road_object.h"

#include "effects/particle_preset_controller.h"
#include "effects/scripted_animation_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "scene/object_sub_type.h"
#include "templates/arcade/moving_tap/template37.h"
#include "templates/arcade/runner_kit/road_object_copy.h"

namespace Vellum {

namespace Copy = RoadObjectCopy;
using Quorvik::Particles::ParticlePresetController;
using Quorvik::ScriptedAnimations::ScriptedAnimationController;

void Template37RoadObject::Awake() {
  // The tap base's own wiring is not used: the start step below adds the tap handler once.
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  skeAnimation.reset(GetComponent<kiln::SkeletonAnimation>());
  animationController.reset(GetComponent<ScriptedAnimationController>());
  particlePresetController.reset(GetComponent<ParticlePresetController>());
  m_playObj.reset(GetComponent<PlayObj>());
  _collider.reset(GetComponent<kiln::Collider2D>());
}

void Template37RoadObject::Start() {
  // The guard keeps a second call from adding another listener, which would run SetClick twice for
  // one tap.
  if (started_) return;
  started_ = true;
  playObj.reset(GetComponent<PlayObj>());
  m_playObj = playObj;
  if (PlayObj* p = playObj.get()) {
    kiln::Ref<Template37RoadObject> self(this);
    p->onClick.AddListener([self] {
      if (self) self->SetClick();
    });
  }
  // A speed of 30 gives 3 world units per second; with angle 90 that is (0, -3).
  const float v = speed / 10;
  switch (angle) {
    case 0: speedVector = {v, 0}; break;
    case 90: speedVector = {0, -v}; break;
    case 180: speedVector = {-v, 0}; break;
    case 270: speedVector = {0, v}; break;
    default: speedVector = {0, 0}; break;
  }
  if (isRoadObjectData) gameObject()->SetActive(false);
}

void Template37RoadObject::Update() {
  if (waitToDestroy) return;
  PlayObj* p = playObj.get();
  const float dt = kiln::Time::deltaTime();
  // The PlayObj applies its own m_position every frame, so the step starts from it and is written
  // to both places; moving the transform alone would be undone.
  kiln::Vector3 at = p ? p->m_position : transform()->position();
  at = {at.x + speedVector.x * dt, at.y + speedVector.y * dt, at.z};
  if (p) p->m_position = at;
  transform()->set_position(at);
}

bool Template37RoadObject::IsOutsideScreen() const {
  kiln::Camera* cam = kiln::Camera::main();
  // Without a camera the object counts as inside, so nothing is removed.
  if (!cam) return false;
  kiln::Vector3 s = cam->WorldToScreenPoint(transform()->position());
  const float W = static_cast<float>(kiln::Screen::width()), H = static_cast<float>(kiln::Screen::height());
  // Only the edge it moves towards counts, so an object that starts beyond the opposite edge can
  // still come in. At angle 0, with a width of 1080 and a threshold of 100, it is gone past x =
  // 1180. An object with another angle is never outside.
  switch (angle) {
    case 0: return s.x > W + screenThreshold.x;
    case 180: return s.x < -screenThreshold.x;
    case 270: return s.y > H + screenThreshold.y;
    case 90: return s.y < -screenThreshold.y;
    default: return false;
  }
}

void Template37RoadObject::SetClick() {
  if (waitToDestroy) return;
  // Clones share their particle slots with the data object, so the effects are moved to the tapped
  // object before its event fires.
  if (auto* c = dynamic_cast<ParticlePresetController*>(particlePresetController.get()))
    for (Quorvik::Particles::ParticleSlot& s : c->GetSlotsList())
      if (auto* pc = s.particlesController()) pc->tParent.reset(transform());
  if (clickSound.hasClip()) {
    kiln::Camera* cam = kiln::Camera::main();
    kiln::AudioSource::PlayClipAtPoint(clickSound.audioClip, cam ? cam->transform()->position() : kiln::Vector3{}, 1);
  }
  PlayObj* p = playObj.get();
  const int subtype = p ? p->subtype : 0;
  if (subtype == ObjectSubType::TYPE_CORRECT_OBJECT) {
    kiln::Vector3 at = transform()->position();
    if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(coinsValue, at);
    if (LevelProgress* l = LevelProgress::instance()) l->AddExp(expValue, at);
    destroyed = true;
    // Set at once, so that a second tap cannot pay again.
    waitToDestroy = true;
  } else if (subtype == ObjectSubType::TYPE_WRONG_OBJECT) {
    // The scene is reached through the main camera; without a Template37 on it, a wrong tap costs
    // no life.
    if (kiln::Camera* cam = kiln::Camera::main())
      if (auto* t = cam->GetComponent<Template37>()) t->ShakeScreen();
  }
  if (p && p->HasAnimationSlot(PlayObj::END)) {
    p->TriggerEvent(PlayObj::END);
  } else if (p && p->HasAnimationSlot(PlayObj::CLICK)) {
    p->TriggerEvent(PlayObj::CLICK);
    StartCoroutine(WaitForAnimationEnds());
  } else {
    destroyed = true;
  }
}

kiln::Routine Template37RoadObject::WaitForAnimationEnds() {
  // Freezes the object and ignores taps while CLICK plays. A missing controller or a slot that is
  // not playing ends the loop at once.
  waitToDestroy = true;
  for (;;) {
    auto* c = dynamic_cast<ScriptedAnimationController*>(animationController.get());
    if (!c || !c->HasPlayingSlot(PlayObj::CLICK, false)) break;
    co_await kiln::NextFrame{};
  }
  destroyed = true;
}

void Template37RoadObject::DuplicateSkeletalComponent(Template37RoadObject* clone) {
  kiln::GameObject* go = clone->gameObject();
  Copy::CopyPicture(gameObject(), go);
  if (auto* r = go->GetComponent<kiln::SkeletonRenderer>()) {
    kiln::Vector3 b = r->bounds().size();
    clone->screenThreshold = {50 * b.x, 50 * b.y};
  }
}

Template37RoadObject* Template37RoadObject::DuplicateRoadObject() {
  kiln::GameObject* go = Copy::NewObjectAt(gameObject(), gameObject()->name + " (clone)");
  auto* o = go->AddComponent<Template37RoadObject>();
  if (kiln::SpriteRenderer* r = spriteRenderer.get()) {
    Copy::CopyPicture(gameObject(), go);
    kiln::Vector3 b = r->bounds().size();
    // A margin in pixels for IsOutsideScreen: a picture 2 units wide gets 100, which is half its
    // width where one unit covers 100 pixels.
    o->screenThreshold = {50 * b.x, 50 * b.y};
  } else if (skeAnimation) {
    DuplicateSkeletalComponent(o);
  }
  o->angle = angle;
  o->speed = speed;
  o->speedVector = speedVector;
  o->startPosition = startPosition;
  o->coinsValue = coinsValue;
  o->expValue = expValue;
  // Otherwise the clone's own Start would switch it off again as a data object.
  o->isRoadObjectData = false;
  auto* box = go->AddComponent<kiln::BoxCollider2D>();
  box->set_size(box->size() * 1.5f);
  Copy::CopyAnimationSlots(gameObject(), go);
  if (PlayObj* p = Copy::CopyPlayObj(gameObject(), go, true)) o->clickSound = p->clickSound;
  Copy::CopyParticleSlots(gameObject(), go, Copy::ParticleCopy::SharedSlots);
  if (kiln::Transform* child = transform()->GetChild(0)) {
    kiln::GameObject* c = kiln::Instantiate(child->gameObject(), go->transform());
    c->transform()->set_localPosition(child->localPosition());
  }
  return o;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template37RoadObject)
