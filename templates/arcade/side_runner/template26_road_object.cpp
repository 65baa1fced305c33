/*
 * Carries one object across the screen and through its states. Start measures it and puts it
 * outside the edge it enters from, Update moves it, and Disappear, called on a hit or on leaving
 * the far side, lets its last sounds and animations run before `state` becomes STAT_DELETED. Data
 * objects switch themselves off in Start and serve as patterns for DuplicateRoadObject.
 */
#include "templates/arcade/side_runner/template26_road_object.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/data/field_io.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine/time.h"
#include "scene/audio_player.h"
#include "scene/object_sub_type.h"
#include "templates/arcade/runner_kit/road_object_copy.h"

namespace Vellum {

namespace Copy = RoadObjectCopy;

kiln::Vector3 Template26RoadObject::BasePosition() const {
  return playObj ? playObj->m_position : transform()->position();
}

void Template26RoadObject::SetBasePosition(kiln::Vector3 p) {
  if (PlayObj* o = playObj.get()) o->m_position = p;
  transform()->set_position(p);
}

void Template26RoadObject::Start() {
  // A second call must not put a moving object back at its entry edge.
  if (started_) return;
  started_ = true;
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  playObj.reset(GetComponent<PlayObj>());
  // The PlayObj may start after this component: its base position is the transform's until then.
  if (playObj) playObj->m_position = transform()->position();
  kiln::Vector3 s = transform()->localScale();
  if (kiln::SpriteRenderer* r = spriteRenderer.get(); r && r->sprite) {
    size = {r->sprite->size().x * s.x * 100, r->sprite->size().y * s.y * 100};
  } else if (auto* m = GetComponent<kiln::MeshRenderer>()) {
    kiln::Vector3 b = m->bounds().size();
    size = {b.x * 100, b.y * 100};
  }
  horizontal = angle % 180 == 0;
  // Angle 0 travels right and 90 up; other values, such as 180 and 270, travel left or down.
  side = (angle == 0 || angle == 90) ? 1 : -1;
  if (isRoadObjectData) {
    gameObject()->SetActive(false);
  } else if (kiln::Camera* cam = kiln::Camera::main()) {
    const float W = static_cast<float>(kiln::Screen::width()), H = static_cast<float>(kiln::Screen::height());
    kiln::Vector3 p = BasePosition();
    if (horizontal) {
      // Moving left on a screen 1920 wide, an object of size 200 enters at 1920 + 200 + 10 = 2130
      // pixels, just out of view.
      p.x = cam->ScreenToWorldPoint({side < 0 ? W + size.x + 10 : -W - size.x - 10, 0, 0}).x;
    } else {
      // Vertical travel keeps x: from above the screen downwards, or from below upwards.
      p.y = cam->ScreenToWorldPoint({0, side < 0 ? H + 1.2f * size.y : -1.2f * size.y, 0}).y;
    }
    SetBasePosition(p);
  }
  state = STAT_ACTIVE;
  // A clip of its own wins; otherwise the default is chosen by the PlayObj's subtype, not by
  // `correctObject`.
  if (!hitSound.hasClip() && playObj) {
    ScriptableDefaultSounds* d = AudioPlayer::defaultSounds();
    if (d && playObj->subtype == ObjectSubType::TYPE_WRONG_OBJECT) hitSound.audioClip = d->vellumWrong;
    else if (d && playObj->subtype == ObjectSubType::TYPE_CORRECT_OBJECT) hitSound.audioClip = d->vellumCorrect;
  }
}

void Template26RoadObject::Move() {
  const float dt = kiln::Time::deltaTime();
  kiln::Vector3 p = BasePosition();
  const float edge = std::floor(kiln::Screen::width() / 100.0f);
  bool out = false;
  if (horizontal) {
    // The division is on integers: a speed of 25 gives 2 units per second, and one from 0 to 9
    // gives no movement.
    p.x += dt * static_cast<float>(speed / 10) * side;
    // With a width of 1920 the edge is 19, so an object of size 200 going left is out below -19 -
    // 3 = -22.
    out = side < 0 ? p.x < -edge - 1.5f * size.x / 100 : p.x > edge + 1.5f * size.x / 100;
  } else {
    // Vertical objects move at the same whole units per second and leave past the far edge.
    p.y += dt * static_cast<float>(speed / 10) * side;
    if (kiln::Camera* cam = kiln::Camera::main()) {
      const float H = static_cast<float>(kiln::Screen::height());
      out = side < 0 ? p.y < cam->ScreenToWorldPoint({0, -1.3f * size.y, 0}).y
                     : p.y > cam->ScreenToWorldPoint({0, H + 1.3f * size.y, 0}).y;
    }
  }
  SetBasePosition(p);
  // Disappearing objects still move, so without the state check each later frame off screen would
  // trigger the end again.
  if (out && state == STAT_ACTIVE) Disappear();
}

void Template26RoadObject::Update() {
  if (paused) return;
  if (state == STAT_ACTIVE) {
    Move();
  } else if (state == STAT_DISAPPEARING) {
    Move();
    if (!playObj || playObj->SoundAndAnimationsEnded()) state = STAT_DELETED;
  }
}

void Template26RoadObject::PlayHitSound() {
  if (!hitSound.hasClip()) return;
  kiln::Camera* cam = kiln::Camera::main();
  kiln::AudioSource::PlayClipAtPoint(hitSound.audioClip, cam ? cam->transform()->position() : kiln::Vector3{},
                                     hitSound.audioVoulme);
}

// An object with an END animation keeps its sprite to play it; one without has it hidden at once.
// `collected` is also set when the object merely left the screen, so the player can no longer be
// paid for it.
void Template26RoadObject::Disappear() {
  if (playObj && playObj->HasAnimationSlot(PlayObj::END)) {
    playObj->TriggerEvent(PlayObj::END);
  } else {
    disappeared = true;
    if (kiln::SpriteRenderer* r = spriteRenderer.get()) r->set_enabled(false);
  }
  state = STAT_DISAPPEARING;
  collected = true;
}

void Template26RoadObject::SetVisible(bool visible) {
  if (kiln::SpriteRenderer* r = spriteRenderer.get()) r->set_enabled(visible);
}

Template26RoadObject* Template26RoadObject::DuplicateRoadObject() {
  kiln::GameObject* go = Copy::NewObjectAt(gameObject(), gameObject()->name + " (clone)");
  auto* o = go->AddComponent<Template26RoadObject>();
  // Settings are copied one by one, so a new field has to be added here or the clone keeps its
  // default. `isRoadObjectData` must be false before Start runs, which would otherwise switch the
  // clone off.
  o->angle = angle;
  o->speed = speed;
  o->correctObject = correctObject;
  o->hitSound = hitSound;
  o->coinsValue = coinsValue;
  o->expValue = expValue;
  o->isRoadObjectData = false;
  Copy::CopyPlayObj(gameObject(), go, false);
  Copy::CopyPicture(gameObject(), go);
  Copy::CopyAnimationSlots(gameObject(), go);
  Copy::CopyParticleSlots(gameObject(), go, Copy::ParticleCopy::OwnEffects);
  go->AddComponent<kiln::PolygonCollider2D>();
  return o;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template26RoadObject)
