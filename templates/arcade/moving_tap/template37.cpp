/*
 * Runs the tapping scene: while the state is STAT_ENABLED, one clock counts the game down and
 * another spaces out the clones. Each clone joins roadObjects and then moves and handles taps by
 * itself; the scene polls its flags and position on every gameplay update and is the one that
 * destroys the game object. A wrong tap comes back through ShakeScreen, which takes a life. Start
 * has to run first, because it drops dead data refs and records the full game time for the bar.
 */
#include "templates/arcade/moving_tap/template37.h"

#include "effects/particle_shake_screen.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "scene/game_manager.h"
#include "templates/arcade/moving_tap/template37_road_object.h"

namespace Vellum {

void Template37::Start() {
  Template::Start();
  if (kiln::GameObject* next = kiln::GameObject::Find("btn_next")) btnNext.reset(next->GetComponent<PlayObj>());
  FindAllLives();
  if (PlayObj* next = btnNext.get()) {
    if (showNextButton) {
      if (!next->GetComponent<kiln::Collider2D>()) next->gameObject()->AddComponent<kiln::BoxCollider2D>();
      kiln::Ref<Template37> self(this);
      next->onClick.AddListener([self] {
        if (self) self->OnNextButtonCLick();
      });
    } else {
      next->gameObject()->SetActive(false);
    }
  } else {
    kiln::Debug::LogWarning("Template37::Start: the scene has no \"btn_next\" with a PlayObj");
  }
  std::erase_if(roadObjectsData, [](const kiln::Ref<Template37RoadObject>& d) { return !d; });
  roadObjTime = 0;
  roadObjects.clear();
  roadObjects.reserve(32);
  auto* shake = gameObject()->AddComponent<Quorvik::Particles::ParticleShakeScreen>();
  shake->amount = 20;
  shake->speed = 2;
  shakeParticle.reset(shake);
  startingGameTime = gameTime;
}

void Template37::FindAllLives() {
  availableLives.clear();
  for (PlayObj* p : kiln::FindObjectsOfType<PlayObj>())
    if (p->subtype == TYPE_LIVE) availableLives.emplace_back(p);
}

void Template37::Update() {
  Template::Update();
  if (state == STAT_ENABLED) UpdateGameplay();
}

void Template37::UpdateGameplay() {
  const float dt = kiln::Time::deltaTime();
  gameTime -= dt;
  roadObjTime -= dt;
  if (SpriteProgressBar* bar = spriteProgressBar.get()) {
    // The share of time used: with 30 s at the start and 12 s left, 1 - 12 / 30 = 0.6. A start
    // time of zero or less shows a full bar instead of dividing by it.
    bar->set_Value(startingGameTime > 0 ? 1 - gameTime / startingGameTime : 1);
    bar->SetProgressBarFillValue();
  }
  if (roadObjTime <= 0 && !roadObjectsData.empty() && state == STAT_ENABLED && gameTime > 0) {
    // Adding to the overshoot instead of assigning keeps the average pace. An interval of 2 gives
    // waits of 1.4 to 2.6 s.
    roadObjTime += spawnInterval * (0.7f + 0.6f * kiln::Random::value());
    InitRoadObject();
  }
  for (size_t i = 0; i < roadObjects.size();) {
    Template37RoadObject* o = roadObjects[i].get();
    if (o && !o->IsOutsideScreen() && !o->destroyed && o->enabled()) {
      ++i;
      continue;
    }
    if (o) kiln::Destroy(o->gameObject());
    // The index stays put, since the erase moves the next entry into this place.
    roadObjects.erase(roadObjects.begin() + static_cast<long>(i));
  }
  if (gameTime <= 0) PlayEndAnimationsAndSounds();
}

void Template37::InitRoadObject() {
  Template37RoadObject* data = roadObjectsData[kiln::Random::Range(0, static_cast<int>(roadObjectsData.size()))].get();
  if (!data) return;
  Template37RoadObject* o = data->DuplicateRoadObject();
  o->gameObject()->SetActive(true);
  roadObjects.emplace_back(o);
  kiln::Vector3 at{o->startPosition.x, o->startPosition.y, 0};
  if (PlayObj* p = o->GetComponent<PlayObj>()) p->m_position = at;
  o->transform()->set_position(at);
}

void Template37::ShakeScreen() {
  if (Quorvik::Particles::ParticleShakeScreen* s = shakeParticle.get()) s->Play();
  if (!availableLives.empty()) DecreaseLife();
}

void Template37::DecreaseLife() {
  // Needs a non-empty list, which ShakeScreen checks. With three lives, the third wrong tap finds
  // one left and reloads the scene.
  if (availableLives.size() < 2) ReloadCurrentScene();
  if (PlayObj* last = availableLives.back().get()) last->SetVisible(false);
  availableLives.pop_back();
}

void Template37::ReloadCurrentScene() {
  if (reloading_) return;  // one reload for the scene
  reloading_ = true;
  GameManager::ReloadScene();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template37)
