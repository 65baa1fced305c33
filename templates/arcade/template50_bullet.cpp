/*
 * Flies a bullet from Shoot until it is off screen. A hit, or coming near a side edge, only
 * switches the colliders off; the shot moves on in state ACTIVE until Update calls Spend, which
 * stops it and hands it to the player's `usedBullets`. Shoot turns component, colliders and state
 * on again for the next use.
 */
#include "templates/arcade/template50_bullet.h"

#include <cmath>

#include "engine/data/field_io.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "templates/arcade/template50_player.h"
#include "templates/arcade/template50_road_object.h"

namespace Quorvik {

void Template50Bullet::Awake() {
  playObj.reset(GetComponent<Vellum::PlayObj>());
  auto* a = gameObject()->AddComponent<kiln::AudioSource>();
  // The source must stay silent until Shoot gives it a clip and plays it.
  a->playOnAwake = false;
  audioSource.reset(a);
  kiln::Vector3 s = transform()->localScale();
  if (auto* r = GetComponent<kiln::SpriteRenderer>(); r && r->sprite) {
    size = {r->sprite->size().x * s.x * 100, r->sprite->size().y * s.y * 100};
  } else if (auto* c = GetComponent<kiln::Collider2D>()) {
    kiln::Vector3 b = c->bounds().size();
    size = {b.x * 100, b.y * 100};
  }
  state = ACTIVE;
}

kiln::Vector3 Template50Bullet::BasePosition() const {
  return playObj ? playObj->m_position : transform()->position();
}

void Template50Bullet::SetBasePosition(kiln::Vector3 p) {
  if (Vellum::PlayObj* o = playObj.get()) o->m_position = p;
  transform()->set_position(p);
}

// Position and direction are not set here, so the caller has to place and aim a reused bullet
// itself.
void Template50Bullet::Shoot() {
  set_enabled(true);
  if (kiln::AudioSource* a = audioSource.get(); a && shootSound) {
    a->set_clip(shootSound);
    a->Play();
  }
  state = ACTIVE;
  EnableCollider(true);
}

void Template50Bullet::EnableCollider(bool enable) {
  for (kiln::Collider2D* c : GetComponents<kiln::Collider2D>()) c->set_enabled(enable);
}

void Template50Bullet::Spend() {
  // With this state Update returns early, so a shot enters the pool once.
  state = DISABLED;
  EnableCollider(false);
  if (Template50Player* p = player.get()) p->usedBullets.emplace_back(this);
}

void Template50Bullet::Update() {
  if (state != ACTIVE) return;
  kiln::Vector3 p = BasePosition() + fireDirection * (speed * kiln::Time::deltaTime());
  SetBasePosition(p);
  const float edge = std::floor(kiln::Screen::width() / 100.0f);
  const float dx = fireDirection.x;
  // With a width of 1920 and a size of 100, a shot to the right is spent beyond 19 + 1.5 = 20.5.
  if ((dx == -1 && p.x < -edge - 1.5f * size.x / 100) || (dx == 1 && p.x > edge + 1.5f * size.x / 100)) {
    Spend();
    return;
  }
  // A shot off the x axis is spent once it has left the screen at the top or bottom (or far
  // out at a side), so that every shot is reused instead of flying on for ever.
  if (dx != -1 && dx != 1) {
    if (kiln::Camera* cam = kiln::Camera::main()) {
      const float H = static_cast<float>(kiln::Screen::height());
      float below = cam->ScreenToWorldPoint({0, -1.5f * size.y, 0}).y;
      float above = cam->ScreenToWorldPoint({0, H + 1.5f * size.y, 0}).y;
      if ((fireDirection.y < 0 && p.y < below) || (fireDirection.y > 0 && p.y > above) ||
          std::fabs(p.x) > edge + 1.5f * size.x / 100) {
        Spend();
        return;
      }
    }
  }
  // Colliders go off one unit before the edge, past 18 for a width of 1920, which keeps the shot
  // from hitting things further out.
  if ((dx == -1 && p.x - 1 < -edge) || (dx == 1 && p.x + 1 > edge)) EnableCollider(false);
}

void Template50Bullet::Touched(kiln::GameObject* other) {
  if (state == DISABLED || !other) return;
  auto* road = other->GetComponent<Template50RoadObject>();
  // A correct object leaves the colliders on, so the shot can pass it and still hit a wrong one
  // behind.
  if (!road || road->state != Template50RoadObject::ACTIVE || road->correctObject) return;
  road->HitAction();
  EnableCollider(false);  // the bullet flies on
}

void Template50Bullet::OnTriggerEnter2D(kiln::Collider2D* other) { Touched(other ? other->gameObject() : nullptr); }

void Template50Bullet::OnCollisionEnter2D(kiln::Collision2D& collision) { Touched(collision.gameObject()); }

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template50Bullet)
