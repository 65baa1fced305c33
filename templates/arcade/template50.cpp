/*
 * Spawns road objects while the template is enabled and recycles them. Each game frame counts down
 * both timers, may bring in one object, moves ended ones from `roadObjects` to
 * `destroydRoadObjects`, and asks for the ending once the time is up. GetRoadObject takes an
 * object with the right picture back from that pool before it resorts to a new clone.
 */
#include "templates/arcade/template50.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "templates/arcade/template50_bullet.h"
#include "templates/arcade/template50_road_object.h"

namespace Quorvik {

using Vellum::PlayObj;

void Template50::Start() {
  state = START_ANIMATION;
  Template::Start();
  roadObjects.clear();
  destroydRoadObjects.clear();
  std::erase_if(roadObjectsData, [](const kiln::Ref<Template50RoadObject>& d) { return !d; });
  // Room for a long scene up front, so that play allocates nothing for the lists.
  roadObjects.reserve(64);
  destroydRoadObjects.reserve(64);
  // The scene's own bullet is only a pattern: with its component and colliders off it neither
  // flies nor hits.
  if (Template50Bullet* b = kiln::FindObjectOfType<Template50Bullet>()) {
    b->set_enabled(false);
    b->EnableCollider(false);
  }
}

void Template50::Update() {
  Template::Update();
  if (state == STAT_ENABLED) UpdateGame();
}

void Template50::UpdateGame() {
  const float dt = kiln::Time::deltaTime();
  gameTime -= dt;
  roadObjTime -= dt;
  if (roadObjTime <= 0 && !roadObjectsData.empty() && gameTime > 0) {
    // Adding to the timer keeps the overrun of the last frame. An interval of 2 gives waits
    // between 2 * 0.7 = 1.4 and 2 * 1.3 = 2.6 seconds.
    roadObjTime += spawnInterval * (0.7f + 0.6f * kiln::Random::value());
    SpawnRoadObject();
  }
  ParkEnded();
  if (gameTime <= 0) PlayEndAnimationsAndSounds();
}

void Template50::ParkEnded() {
  // Every live object is looked at every frame, through a kept read of its handle (kept reads
  // line up with the list; one that does not is read again). The list is scanned with its ends
  // held, and closed up in one pass behind the first object that left it.
  roadObjectsKept_.resize(roadObjects.size());
  kiln::Ref<Template50RoadObject>* refs = roadObjects.data();
  kiln::KeptRef<Template50RoadObject>* kept = roadObjectsKept_.data();
  const size_t n = roadObjects.size();
  size_t i = 0;
  for (; i < n; ++i) {
    Template50RoadObject* o = kept[i].Get(refs[i]);
    if (!o || o->state == Template50RoadObject::ENDED) break;
  }
  if (i == n) return;
  // From here `live` is the next free slot and stays behind `i` at every move, so no entry is
  // moved onto itself. For A, ended B, C the result is A, C with B in the pool.
  size_t live = i;
  for (; i < n; ++i) {
    Template50RoadObject* o = kept[i].Get(refs[i]);
    if (o && o->state != Template50RoadObject::ENDED) {
      refs[live] = std::move(refs[i]);
      kept[live] = std::move(kept[i]);
      ++live;
      continue;
    }
    if (o) {
      if (PlayObj* p = o->playObj.get()) p->m_position = {0, POOL_Y, 0};
      o->transform()->set_position({0, POOL_Y, 0});
      destroydRoadObjects.push_back(refs[i]);
    }
  }
  roadObjects.resize(live);
  roadObjectsKept_.resize(live);
}

Template50RoadObject* Template50::FirstData(bool correct) const {
  for (const kiln::Ref<Template50RoadObject>& d : roadObjectsData)
    if (d && d->correctObject == correct) return d.get();
  return nullptr;
}

void Template50::SpawnRoadObject() {
  const int n = static_cast<int>(roadObjectsData.size());
  Template50RoadObject* data = roadObjectsData[kiln::Random::Range(0, n)].get();
  if (!data) return;
  if (hasWrongAndCorrectObjects) {
    // With a limit of 3, a fourth correct pick in a row is replaced by the first wrong data
    // object. If there is none, the pick stands.
    if (data->correctObject && correctSpawnCount >= maxCorrectObjects) {
      if (Template50RoadObject* w = FirstData(false)) data = w;
    } else if (!data->correctObject && wrongSpawnCount >= maxWrongObjects) {
      if (Template50RoadObject* c = FirstData(true)) data = c;
    }
  }
  Template50RoadObject* o = GetRoadObject(data);
  if (!o) return;
  o->gameObject()->SetActive(true);
  roadObjects.emplace_back(o);
  // Counted by the data object really used, after any replacement; one kind ends the other's
  // streak.
  if (data->correctObject) {
    wrongSpawnCount = 0;
    ++correctSpawnCount;
  } else {
    correctSpawnCount = 0;
    ++wrongSpawnCount;
  }
}

Template50RoadObject* Template50::GetRoadObject(Template50RoadObject* data) {
  const int id = data->playObj ? data->playObj->imgID : 0;
  for (size_t i = 0; i < destroydRoadObjects.size(); ++i) {
    Template50RoadObject* o = destroydRoadObjects[i].get();
    // Only an object with the same picture fits; entries that are gone or have no PlayObj are
    // passed over and stay in the list.
    if (!o || !o->playObj || o->playObj->imgID != id) continue;
    destroydRoadObjects.erase(destroydRoadObjects.begin() + static_cast<long>(i));
    PlayObj* p = o->playObj.get();
    // Back where it first entered: its first lane and edge.
    p->m_position = o->startPosition;
    o->transform()->set_position(o->startPosition);
    // ParkEnded runs later in the same frame and would park the object again if it still read
    // ENDED.
    o->state = Template50RoadObject::ACTIVE;
    p->StopSlotAnimation(PlayObj::END);
    p->TriggerEvent(PlayObj::START);
    if (kiln::SpriteRenderer* r = o->spriteRenderer.get()) {
      r->set_enabled(true);
      r->color = kiln::Color::white();
    } else if (auto* m = o->GetComponent<kiln::MeshRenderer>()) {
      m->set_enabled(true);
    }
    return o;
  }
  ++clonesMade_;
  return data->DuplicateRoadObject();
}

bool Template50::IsTouchingHomeBtn() const {
  if (!kiln::Input::GetMouseButtonDown(0) || !btnHome) return false;
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return false;
  // Only the collider that the ray reports counts, so another one reported in its place hides the
  // button.
  kiln::RaycastHit2D hit = kiln::Physics2D::GetRayIntersection(cam->ScreenPointToRay(kiln::Input::mousePosition()));
  return hit.collider && hit.collider->transform() == btnHome->transform();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template50)
