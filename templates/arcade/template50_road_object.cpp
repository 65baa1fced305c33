#include "templates/arcade/template50_road_object.h"

#include <cmath>

#include "effects/particle_preset_controller.h"
#include "effects/scripted_animation_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/core/random.h"
#include "engine/data/field_io.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine/time.h"
#include "scene/audio_player.h"
#include "templates/arcade/runner_kit/road_object_copy.h"

namespace Quorvik {

using Vellum::PlayObj;
namespace Copy = Vellum::RoadObjectCopy;

void Template50RoadObject::TakeParts() {
  playObj.reset(GetComponent<PlayObj>());
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  animationController.reset(GetComponent<ScriptedAnimations::ScriptedAnimationController>());
  particleController.reset(GetComponent<Particles::ParticlePresetController>());
  skeletonAnimation.reset(GetComponent<kiln::SkeletonAnimation>());
}

void Template50RoadObject::Awake() {
  TakeParts();
  if (!audioSource) {
    auto* a = gameObject()->AddComponent<kiln::AudioSource>();
    a->playOnAwake = false;
    audioSource.reset(a);
  }
}

kiln::Vector3 Template50RoadObject::BasePosition() const { return BasePosition(playObj.get()); }

kiln::Vector3 Template50RoadObject::BasePosition(const PlayObj* o) const {
  return o ? o->m_position : transform()->position();
}

void Template50RoadObject::SetBasePosition(kiln::Vector3 p) {
  if (PlayObj* o = playObj.get()) o->m_position = p;
  transform()->set_position(p);
}

void Template50RoadObject::Start() {
  if (started_) return;
  started_ = true;
  TakeParts();
  // The PlayObj may start after this component: its base position is the transform's until then.
  if (playObj) playObj->m_position = transform()->position();
  kiln::Vector3 s = transform()->localScale();
  if (kiln::SpriteRenderer* r = spriteRenderer.get(); r && r->sprite) {
    size = {r->sprite->size().x * s.x * 100, r->sprite->size().y * s.y * 100};
  } else if (auto* c = GetComponent<kiln::Collider2D>()) {
    kiln::Vector3 b = c->bounds().size();
    size = {b.x * 100, b.y * 100};
  }
  if (angle % 180 == 0) {
    horizontal = true;
    side = angle == 0 ? 1 : -1;
  } else {
    horizontal = false;
    side = angle == 90 ? -1 : 1;
  }
  PlaceInLane(kiln::Random::Range(0, LINE_COUNT));
  if (isRoadObjectData) {
    HideObject();
  } else {
    state = ACTIVE;
  }
  if (hitSound.hasClip()) {
    audioSource->set_clip(hitSound.audioClip);
  } else {
    Vellum::ZelkSound fallback;
    if (Vellum::AudioPlayerSounds* d = Vellum::AudioPlayerSounds::instance())
      fallback.audioClip = correctObject ? d->vellumCorrect : d->vellumWrong;
    else if (Vellum::ScriptableDefaultSounds* d = Vellum::AudioPlayer::defaultSounds())
      fallback.audioClip = correctObject ? d->vellumCorrect : d->vellumWrong;
    fallback.audioVoulme = 1;
    fallback.soundEndCheck = false;
    hitSound = fallback;
    audioSource->set_clip(hitSound.audioClip);
  }
}

void Template50RoadObject::PlaceInLane(int n) {
  lane = n;
  kiln::Camera* cam = kiln::Camera::main();
  const float W = static_cast<float>(kiln::Screen::width()), H = static_cast<float>(kiln::Screen::height());
  kiln::Vector3 screen;
  if (horizontal) {
    // Rows of objects along x are not lifted by the player's 0.2 H band.
    screen.y = (H - 0.2f * H) / LINE_COUNT * 0.5f * (2 * n + 1);
    screen.x = side < 0 ? W + size.x + 10 : -W - size.x - 10;
  } else {
    screen.x = (W - 0.025f * W) / LINE_COUNT * 0.5f * (2 * n + 1);
    screen.y = side < 0 ? H + 1.2f * size.y : -1.2f * size.y;
  }
  kiln::Vector3 p = BasePosition();
  if (cam) {
    kiln::Vector3 w = cam->ScreenToWorldPoint(screen);
    p = {w.x, w.y, p.z};
  }
  SetBasePosition(p);
  startPosition = p;
}

namespace {

// The world y of a screen row is linear in the row: its row 0 and step per row, with the screen's
// height, taken from the main camera and the screen once a frame, since every object asks every
// frame.
struct ScreenRowsOfFrame {
  int frame = -1;
  float y0 = 0, perPixel = 0, height = 0;
  bool ok = false;
};

// Out of line: the per-object body only tests the frame.
[[gnu::noinline]] void TakeRows(ScreenRowsOfFrame& r) {
  r.frame = kiln::Time::frameCount();
  r.height = static_cast<float>(kiln::Screen::height());
  kiln::Camera* cam = kiln::Camera::main();
  r.ok = cam != nullptr;
  if (r.ok) {
    r.y0 = cam->ScreenToWorldPoint({0, 0, 0}).y;
    r.perPixel = cam->ScreenToWorldPoint({0, 1000, 0}).y - r.y0;
    r.perPixel /= 1000;
  }
}

inline const ScreenRowsOfFrame& RowsNow() {
  static ScreenRowsOfFrame rows;
  if (rows.frame != kiln::Time::frameCount()) TakeRows(rows);
  return rows;
}

// This frame's move along the lane in world units, of a speed in tenths of a unit per second.
inline float StepOf(int speed, int side) { return kiln::Time::deltaTime() * speed * side / 10.0f; }

}  // namespace

bool Template50RoadObject::HasLeftScreen() const { return HasLeftScreen(BasePosition()); }

bool Template50RoadObject::HasLeftScreen(kiln::Vector3 p) const { return LeftScreen(p); }

// Inlined into the per-frame move; HasLeftScreen is its name for other callers.
inline bool Template50RoadObject::LeftScreen(kiln::Vector3 p) const {
  if (horizontal) {
    const float edge = std::floor(kiln::Screen::width() / 100.0f);
    return side < 0 ? p.x < -edge - 1.5f * size.x / 100 : p.x > edge + 1.5f * size.x / 100;
  }
  const ScreenRowsOfFrame& r = RowsNow();
  if (!r.ok) return false;
  float below = r.y0 + r.perPixel * (-1.3f * size.y);
  float above = r.y0 + r.perPixel * (r.height + 1.3f * size.y);
  return p.y < below || p.y > above;
}

bool Template50RoadObject::ScreenRows(float& y0, float& perPixel, float& height) {
  const ScreenRowsOfFrame& r = RowsNow();
  y0 = r.y0;
  perPixel = r.perPixel;
  height = r.height;
  return r.ok;
}

void Template50RoadObject::UpdatePosition() { Move(); }

// Every object moves every frame: its PlayObj is read without taking the handle each time, and
// the move and the screen test are one inlined body.
[[gnu::always_inline]] inline void Template50RoadObject::Move() {
  PlayObj* o = movingPlayObj_.Get(playObj);
  if (!o) return MoveTransform();
  kiln::Vector3 p = o->m_position;
  if (state == ACTIVE) {
    const float step = StepOf(speed, side);
    if (horizontal) p.x += step;
    else p.y += step;
    // The PlayObj applies its base position to the transform in its own update.
    o->m_position = p;
  }
  if (LeftScreen(p)) state = ENDED;
}

void Template50RoadObject::MoveTransform() {
  if (state == ACTIVE) {
    kiln::Vector3 p = transform()->position();
    const float step = StepOf(speed, side);
    if (horizontal) p.x += step;
    else p.y += step;
    transform()->set_position(p);
  }
  // The transform holds the position, as it made it of p.
  if (LeftScreen(transform()->position())) state = ENDED;
}

void Template50RoadObject::Update() {
  if (state != ACTIVE && state != FADE_OUT) return;
  // The move ends an object or leaves its state: only one that was fading looks further.
  Move();
  if (state == FADE_OUT) {
    PlayObj* o = playObj.get();
    if (!o || o->AnimationsEnded()) HideObject();
  }
}

void Template50RoadObject::HitAction() {
  state = FADE_OUT;
  if (PlayObj* p = playObj.get()) {
    p->TriggerEvent(PlayObj::END);
    p->TriggerEvent(PlayObj::CLICK);
  }
  if (kiln::AudioSource* a = audioSource.get(); a && a->clip()) {
    a->set_volume(hitSound.audioVoulme);
    a->Play();
  }
}

void Template50RoadObject::HideObject() {
  if (kiln::SpriteRenderer* r = spriteRenderer.get()) r->set_enabled(false);
  else if (auto* m = GetComponent<kiln::MeshRenderer>()) m->set_enabled(false);
  if (!particleController) particleController.reset(GetComponent<Particles::ParticlePresetController>());
  if (auto* c = dynamic_cast<Particles::ParticlePresetController*>(particleController.get())) {
    c->StopSlot(PlayObj::IDLE);
    c->set_enabled(false);
  }
  state = ENDED;
}

Template50RoadObject* Template50RoadObject::DuplicateRoadObject() {
  kiln::GameObject* go = Copy::NewObjectAt(gameObject(), gameObject()->name + " (clone)");
  auto* o = go->AddComponent<Template50RoadObject>();
  Copy::CopyPicture(gameObject(), go);
  o->angle = angle;
  o->speed = speed;
  o->correctObject = correctObject;
  o->hitSound = hitSound;
  o->coinsValue = coinsValue;
  o->expValue = expValue;
  o->isRoadObjectData = false;
  go->AddComponent<kiln::PolygonCollider2D>();
  Copy::CopyPlayObj(gameObject(), go, false);
  Copy::CopyAnimationSlots(gameObject(), go);
  Copy::CopyParticleSlots(gameObject(), go, Copy::ParticleCopy::OwnEffects);
  return o;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template50RoadObject)
