/*
 * Runs two clocks while the game is enabled: Update counts the game time down to the end
 * animations, and a coroutine counts down to the next object. Spawn clones a random data object
 * and hands the clone its start event and placement; a drop calls SpawnDraggable to bring the next
 * one early.
 */
#include "templates/arcade/timed_drag/template47.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/routine/time.h"
#include "scene/bars_container.h"
#include "scene/game_manager.h"
#include "scene/timer.h"
#include "templates/arcade/timed_drag/template47_draggable.h"

namespace Vellum {

void Template47::Start() {
  Template::Start();
  Timer* timer = kiln::FindObjectOfType<Timer>(true);
  if (showTimer) {
    if (GameManager* gm = GameManager::instance()) gm->timerEnabled = true;
    if (auto* bars = kiln::FindObjectOfType<BarsContainer>(true)) bars->Init();
    if (timer) timer->AddTime(std::ceil(gameTime));
  } else if (timer) {
    timer->transform()->set_position({0, 25, 0});  // out of view
  }
  std::erase_if(draggables, [](const kiln::Ref<Template47Draggable>& d) { return !d; });
  // This copy is used up by the draws, while draggables stays whole for Refill.
  currentlyComming = draggables;
  StartCoroutine(SpawningDraggable());
}

void Template47::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  gameTime -= kiln::Time::deltaTime();
  if (gameTime <= 0) PlayEndAnimationsAndSounds();
}

// currentTime starts at 0, so the first object comes on the first playing frame. The countdown
// stands still while the game isn't on.
kiln::Routine Template47::SpawningDraggable() {
  co_await kiln::NextFrame{};
  while (true) {
    if (Playing()) {  // no objects after the win or while paused
      currentTime -= kiln::Time::deltaTime();
      if (currentTime <= 0) {
        Spawn();
        currentTime = spawnTime;
      }
    }
    co_await kiln::NextFrame{};
  }
}

void Template47::Refill() {
  currentlyComming.clear();
  for (const auto& d : draggables)
    if (d) currentlyComming.push_back(d);
}

void Template47::Spawn() {
  if (!Playing()) return;
  std::erase_if(currentlyComming, [](const kiln::Ref<Template47Draggable>& d) { return !d; });
  if (currentlyComming.empty()) Refill();
  if (currentlyComming.empty()) return;  // no data objects: nothing is shown
  const int i = kiln::Random::Range(0, static_cast<int>(currentlyComming.size()));
  Template47Draggable* data = currentlyComming[i].get();
  kiln::GameObject* go = kiln::Instantiate(data->gameObject());
  go->transform()->SetParent(nullptr, false);
  go->transform()->set_position({0, 0, 0});
  go->SetActive(true);
  if (auto* clone = go->GetComponent<Template47Draggable>()) {
    clone->PlayStartEvent();
    if (clone->playObj) clone->playObj->isCloned = true;
    // The clone was set to the origin above; here it takes the data object's position, rotation
    // and scale.
    clone->AssignStartingTransform(data);
    clones.emplace_back(clone);
  }
  // Removing the drawn entry prevents repeats within a round. After a refill, the object just
  // shown can come up again.
  currentlyComming.erase(currentlyComming.begin() + i);
  if (currentlyComming.empty()) Refill();
}

void Template47::SpawnDraggable() {
  Spawn();
  // Restarting the wait gives the new object its full time: a drop with 0.5 s left still leaves
  // spawnTime until the next.
  currentTime = spawnTime;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template47)
