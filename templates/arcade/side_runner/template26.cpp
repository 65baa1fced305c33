/*
 * Runs a timed stretch of road: Update counts the time down, spawns clones of the correct and
 * wrong sample objects, and removes those marked as deleted. When the time is up and the road is
 * empty, the end animations play once and the player is set to finished. Pausing switches off the
 * road objects, moving images and PlayObjs of the scene and stops the players, and continuing
 * switches them on again.
 */
#include "templates/arcade/side_runner/template26.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/routine/time.h"
#include "scene/moving_image.h"
#include "templates/arcade/runner_kit/runner_lives.h"
#include "templates/arcade/side_runner/template26_player.h"
#include "templates/arcade/side_runner/template26_road_object.h"

namespace Vellum {

void Template26::Start() {
  Template::Start();
  player.reset(kiln::FindObjectOfType<Template26Player>());
  auto gone = [](const kiln::Ref<Template26RoadObject>& d) { return !d; };
  // The list sizes steer the choice in SpawnRoadObject, so destroyed samples must not be counted.
  std::erase_if(correctRoadObjectsData, gone);
  std::erase_if(wrongRoadObjectsData, gone);
  roadObjects.reserve(32);
}

void Template26::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  const float dt = kiln::Time::deltaTime();
  gameTime -= dt;
  roadObjTime -= dt;
  if (roadObjTime <= 0 && gameTime > 0) {
    // Adding to the remainder instead of replacing it carries a late frame over into the next
    // wait. With value() from 0 to 1, an addInterval of 2 gives waits of 1.4 to 2.6 seconds.
    roadObjTime += addInterval * (0.7f + 0.6f * kiln::Random::value());
    SpawnRoadObject();
  }
  // The index advances only past kept objects, since erasing moves the next one into the same
  // slot.
  for (size_t i = 0; i < roadObjects.size();) {
    Template26RoadObject* o = roadObjects[i].get();
    if (o && o->state != Template26RoadObject::STAT_DELETED) {
      ++i;
      continue;
    }
    if (o) kiln::Destroy(o->gameObject());
    roadObjects.erase(roadObjects.begin() + static_cast<long>(i));
  }
  // Objects still on the road are played out after the time has ended; ended_ keeps this block
  // from running again.
  if (gameTime <= 0 && roadObjects.empty() && !ended_) {
    ended_ = true;
    for (kiln::GameObject* go : kiln::GameObject::FindGameObjectsWithTag(RunnerLives::TAG))
      if (auto* r = go->GetComponent<kiln::SpriteRenderer>(); r && r->color.a == 0) r->set_enabled(false);
    PlayEndAnimationsAndSounds();
    if (Template26Player* p = player.get()) p->state = Template26Player::STAT_FINISHED;
    PlayTemplateEffect(PlayObj::CORRECT);
  }
}

// The list must not be empty, which the callers check. The sample itself stays out of roadObjects;
// only its copy joins the road.
void Template26::Clone(const std::vector<kiln::Ref<Template26RoadObject>>& list) {
  Template26RoadObject* data = list[kiln::Random::Range(0, static_cast<int>(list.size()))].get();
  if (!data) return;
  Template26RoadObject* o = data->DuplicateRoadObject();
  o->gameObject()->SetActive(true);
  roadObjects.emplace_back(o);
}

void Template26::SpawnRoadObject() {
  const int wrongs = static_cast<int>(wrongRoadObjectsData.size());
  const int corrects = static_cast<int>(correctRoadObjectsData.size());
  if (wrongs > 0 && corrects > 0) {
    bool correct;
    // While both streaks are below their limits the list sizes set the odds: 3 wrong and 1 correct
    // draw 0 to 3, and only 3 is correct. At a limit the other kind is forced, so with
    // maxWrongObjects at 2, two wrong ones are followed by a correct one.
    if (correctObjInRow < maxCorrectObjects && wrongObjInRow < maxWrongObjects)
      correct = kiln::Random::Range(0, wrongs + corrects) >= wrongs;
    else
      correct = wrongObjInRow == maxWrongObjects;
    if (correct) {
      Clone(correctRoadObjectsData);
      ++correctObjInRow;
      wrongObjInRow = 0;
    } else {
      Clone(wrongRoadObjectsData);
      ++wrongObjInRow;
      correctObjInRow = 0;
    }
  } else if (corrects > 0) {
    Clone(correctRoadObjectsData);
  } else if (wrongs > 0) {
    Clone(wrongRoadObjectsData);
  }
}

namespace {
// The PlayObjs of the scene in play; the kept objects (bars, game manager) are not paused.
std::vector<PlayObj*> ScenePlayObjs(const kiln::GameObject* self) {
  std::vector<PlayObj*> out;
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>())
    if (p->gameObject()->scene() == self->scene()) out.push_back(p);
  return out;
}
}  // namespace

void Template26::DisablePlayerMovement(bool disable) {
  for (Template26Player* p : kiln::FindObjectsOfType<Template26Player>()) p->DisableMovement(disable);
}

void Template26::OnPauseButtonClick() {
  Template::OnPauseButtonClick();
  for (const kiln::Ref<Template26RoadObject>& ref : roadObjects)
    if (Template26RoadObject* o = ref.get()) {
      o->paused = true;
      if (PlayObj* p = o->playObj.get()) p->set_enabled(false);
    }
  // The moving images are searched for on the first pause only, and continuing uses the same list.
  if (!movingImagesKnown_) {
    movingImagesKnown_ = true;
    for (MovingImage* m : kiln::FindObjectsOfType<MovingImage>()) movingImages.emplace_back(m);
  }
  for (const kiln::Ref<MovingImage>& m : movingImages)
    if (m) m->set_enabled(false);
  for (PlayObj* p : ScenePlayObjs(gameObject())) p->set_enabled(false);
  // The loop above has also switched off the continue button, a PlayObj itself, and without it the
  // pause could not be ended by a tap.
  if (PlayObj* c = btnContinue.get()) c->set_enabled(true);
  DisablePlayerMovement(true);
}

void Template26::OnContinueButtonClick() {
  Template::OnContinueButtonClick();
  for (const kiln::Ref<Template26RoadObject>& ref : roadObjects)
    if (Template26RoadObject* o = ref.get()) {
      o->paused = false;
      if (PlayObj* p = o->playObj.get()) p->set_enabled(true);
    }
  DisablePlayerMovement(false);
  // This covers the whole scene, so a PlayObj that was already off before the pause is switched on
  // as well.
  for (PlayObj* p : ScenePlayObjs(gameObject())) p->set_enabled(true);
  for (const kiln::Ref<MovingImage>& m : movingImages)
    if (m) m->set_enabled(true);
}

void Template26::OnHomeButtonClick() {
  Template::OnHomeButtonClick();
  DisablePlayerMovement(true);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template26)
