/*
 * Turns touches on a menu food into plate copies. A drag builds a copy that follows the pointer,
 * and the release decides whether it is thrown away, handed to the client or flown to the plate; a
 * tap builds one at the target at once. Finished copies reach the rest of the scene through
 * spawnedFoodEvent. spawnedFood and flying hold the state between these steps, so one food has at
 * most one copy held or in flight, while touchesEnabled gates new input.
 */
#include "templates/arcade/serving/template48_food.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/copy_fields.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "scene/animation_slots.h"
#include "scene/audio_player.h"
#include "scene/play_obj.h"
#include "templates/arcade/serving/template48.h"
#include "templates/arcade/serving/template48_food_cont.h"
#include "templates/arcade/serving/template48_food_target.h"

namespace Vellum {

void Template48Food::Awake() {
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  playObj.reset(GetComponent<PlayObj>());
  // The first component that is also an AnimationSlots is taken, whatever its concrete class. It
  // is kept as a plain Component because SpawnFood only needs to clone it.
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<AnimationSlots*>(c.get())) {
      animator.reset(c.get());
      break;
    }
  if (playObj) imgID = playObj->imgID;
  audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
  auto* poly = GetComponent<kiln::PolygonCollider2D>();
  polygonCollider.reset(poly ? poly : gameObject()->AddComponent<kiln::PolygonCollider2D>());
}

Template48* Template48Food::serving() const {
  kiln::Camera* cam = kiln::Camera::main();
  return cam ? cam->GetComponent<Template48>() : nullptr;
}

kiln::Vector3 Template48Food::PointerWorld(const kiln::PointerEventData& e) const {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return {e.position.x, e.position.y, 0};
  return cam->ScreenToWorldPoint({e.position.x, e.position.y, 0});
}

PlayObj* Template48Food::SpawnFood() {
  kiln::GameObject* go = kiln::GameObject::Create(name() + "_copy");
  go->SetActive(false);  // woken once it is complete
  if (spriteRenderer) {
    auto* sr = go->AddComponent<kiln::SpriteRenderer>();
    sr->sprite = spriteRenderer->sprite;
    sr->sortingOrder = 3;
  }
  kiln::Transform* t = go->transform();
  // Position and scale come from the target, so the copy has its plate size even while dragged,
  // but the rotation below comes from the menu food.
  if (foodTarget) {
    t->set_position(foodTarget->transform()->position());
    t->set_localScale(foodTarget->transform()->localScale());
  }
  t->set_eulerAngles(transform()->eulerAngles());
  if (animator) kiln::AddComponentCopy<kiln::Component>(go, animator.get());
  auto* p = go->AddComponent<PlayObj>();
  p->imgID = imgID;
  if (playObj) {
    p->clickSound = playObj->clickSound;
    p->endSound = playObj->endSound;
    p->idleSound = playObj->idleSound;
    p->startSound = playObj->startSound;
    p->touchEndSound = playObj->touchEndSound;
    p->touchStartSound = playObj->touchStartSound;
    for (ZelkSound* s : {&p->clickSound, &p->endSound, &p->idleSound, &p->startSound, &p->touchEndSound,
                         &p->touchStartSound})
      s->source.reset(nullptr);  // each copy plays on a source of its own
  }
  // Dragging and flying compute from m_position and not from the transform, so both must start out
  // equal.
  p->m_position = t->position();
  p->m_scale = t->localScale();
  p->m_eulerAngles = t->eulerAngles();
  go->SetActive(true);
  return p;
}

void Template48Food::AddFoodCont(PlayObj* copy) {
  if (!copy) return;
  auto* c = copy->gameObject()->AddComponent<Template48FoodCont>();
  c->foodType = foodType;
  c->decorateItem = decorateItem;
  c->area = foodArea;
  c->areaMaxY = areaMaxY;
  c->areaMinY = areaMinY;
  c->playObj.reset(copy);
}

void Template48Food::PlayOrderSound() {
  AudioPlayer::PlayAudioClip(orderCallSound.audioClip, audioSource.get(), orderCallSound.audioVoulme,
                             orderCallSound.soundEndCheck, false);
}

PlayObj* Template48Food::MakePlateCopy() {
  PlayObj* copy = SpawnFood();
  AddFoodCont(copy);
  spawnedCollider.reset(copy->gameObject()->AddComponent<kiln::PolygonCollider2D>());
  return copy;
}

void Template48Food::FireSpawn(PlayObj* copy, bool draggedDirectly) {
  // Iterating over a copy of the list keeps the loop valid if a handler adds or removes
  // subscriptions.
  SpawnFoodEvent handlers = spawnedFoodEvent;
  for (const auto& h : handlers)
    if (h) h(copy, draggedDirectly);
}

void Template48Food::OnBeginDrag(kiln::PointerEventData& e) {
  if (!touchesEnabled || spawnedFood || !playObj) return;
  kiln::Vector3 w = PointerWorld(e);
  // Keeps the grab point under the finger. With the food at x 2 and the pointer at 2.3 the offset
  // is -0.3, so moving the pointer to 5 puts the copy at 4.7.
  offset = playObj->m_position - w;
  PlayObj* copy = MakePlateCopy();
  spawnedFood.reset(copy);
  flying = false;
  Place(copy, {w.x + offset.x, w.y + offset.y, transform()->position().z});
}

void Template48Food::Place(PlayObj* copy, kiln::Vector3 p) {
  copy->transform()->set_position(p);
  copy->m_position = p;
}

void Template48Food::OnDrag(kiln::PointerEventData& e) {
  if (!touchesEnabled || !spawnedFood || flying) return;
  kiln::Vector3 w = PointerWorld(e);
  Place(spawnedFood.get(), {w.x + offset.x, w.y + offset.y, transform()->position().z});
}

void Template48Food::DropCopy() {
  if (spawnedFood) kiln::Destroy(spawnedFood->gameObject());
  spawnedFood.reset(nullptr);
  spawnedCollider.reset(nullptr);
}

// The trash bin is tested before the client, so a copy touching both is thrown away. A copy
// already in flight does not count as dragged and is left to MoveToTarget.
void Template48Food::OnPointerUp(kiln::PointerEventData&) {
  Template48* t = serving();
  const bool dragged = spawnedFood && !flying;
  if (touchesEnabled && dragged) {
    kiln::Collider2D* col = spawnedCollider.get();
    if (t && t->ThrownAwayFood(col)) {
      t->RemoveFood(spawnedFood.get());
      DropCopy();
    } else if (t && t->FoodDraggedDirectlyToClient(col)) {
      PlayObj* copy = spawnedFood.get();
      // The references are cleared before the handlers run, so the food no longer counts this copy
      // as held and a later DropCopy cannot destroy it.
      spawnedFood.reset(nullptr);
      spawnedCollider.reset(nullptr);
      FireSpawn(copy, true);
    } else {
      flying = true;
      StartCoroutine(MoveToTarget());
    }
  } else if (touchesEnabled && !spawnedFood) {
    PlayObj* copy = MakePlateCopy();
    spawnedCollider.reset(nullptr);
    FireSpawn(copy, false);
    // Read after the handlers, which may have moved the copy. This is the place
    // MoveToStartPosition brings it back to.
    if (auto* c = copy->GetComponent<Template48FoodCont>()) c->startPosition = copy->transform()->position();
  } else if (dragged) {
    // The foods were switched off while this copy was held: it goes, nothing is left lying.
    DropCopy();
  } else {
    // Reached when touches are off and nothing is held, or when a copy is still flying: the food
    // blinks to show the touch was refused.
    StartCoroutine(BlinkFood());
  }
}

// Flies the released copy to its place on the plate, then reports it to the handlers. Touches on
// this food go off for the flight and are not turned on again here; DisableCollider(true) does
// that.
kiln::Routine Template48Food::MoveToTarget() {
  // A reference of its own lets the routine follow this copy even if spawnedFood changes between
  // frames.
  kiln::Ref<PlayObj> copy = spawnedFood;
  Template48* t = serving();
  touchesEnabled = false;
  kiln::Vector3 target = t && copy ? t->SpawnPosition(foodTarget ? foodTarget->transform() : transform(), copy->gameObject())
                                   : kiln::Vector3{};
  while (copy) {
    kiln::Vector3 p = copy->m_position;
    float dx = target.x - p.x, dy = target.y - p.y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d <= 0.01f) break;
    // Capping the step at the remaining distance prevents overshoot. At 15 units a second a 0.02 s
    // frame allows 0.3, but with 0.1 left the copy moves just 0.1.
    float step = std::min(d, MOVE_SPEED * kiln::Time::deltaTime());
    Place(copy.get(), {p.x + dx / d * step, p.y + dy / d * step, target.z - 0.1f});
    co_await kiln::NextFrame{};
  }
  flying = false;
  // Cleared only if it still points at this copy, so a newer one is not forgotten.
  if (spawnedFood.get() == copy.get()) {
    spawnedFood.reset(nullptr);
    spawnedCollider.reset(nullptr);
  }
  if (!copy) co_return;
  // Looked up again because frames have passed since the flight began.
  t = serving();
  if (!t || !t->OrderActive()) {
    // The order was judged while the copy flew: it has no plate to land on.
    kiln::Destroy(copy->gameObject());
    co_return;
  }
  FireSpawn(copy.get(), false);
  if (auto* c = copy->GetComponent<Template48FoodCont>()) c->startPosition = copy->transform()->position();
}

// Pulses the sprite red by lowering green and blue together. Three cycles of 20 steps at 0.01 s
// take at least 0.6 s, and the last line restores the untinted colour.
kiln::Routine Template48Food::BlinkFood() {
  kiln::Ref<kiln::SpriteRenderer> sr = spriteRenderer;
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (int k = 15; k >= 6; --k) {  // 0.75 .. 0.30
      if (sr) sr->color = {1, k * 0.05f, k * 0.05f, 1};
      co_await kiln::WaitForSeconds{0.01f};
    }
    for (int k = 5; k <= 14; ++k) {  // 0.25 .. 0.70
      if (sr) sr->color = {1, k * 0.05f, k * 0.05f, 1};
      co_await kiln::WaitForSeconds{0.01f};
    }
  }
  if (sr) sr->color = {1, 1, 1, 1};
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template48Food)
