/*
 * Runs a countdown as a coroutine that shows the remaining time, waits one real second and
 * subtracts one. When time runs out the callback is invoked first, then the scene either reloads
 * behind a fade or gives way to the next one. Both endings, and StopTimer, destroy the timer's
 * object.
 */
#include "scene/timer.h"

#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "scene/game_manager.h"

namespace Vellum {

void Timer::Awake() {
  if (kiln::Transform* t = transform()->Find(CURRENT_TIME_OBJECT))
    if (auto* r = t->GetComponent<kiln::Renderer>()) {
      r->sortingLayerName = "UI";
      r->sortingOrder = 3;
    }
}

std::string Timer::Format(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(seconds));
  return buf;
}

void Timer::AddTime(float seconds) {
  currentTime = seconds;
  // Without this reset, a countdown started after a time-out would reach zero and do nothing.
  timedOut_ = false;
  StartCoroutine("TimeCountDown", TimeCountDown());
}

kiln::Routine Timer::TimeCountDown() {
  // A single countdown from 2.5 shows 2.5, 1.5 and 0.5 and leaves the loop after three waits at
  // -0.5; zero is not shown.
  while (currentTime > 0) {
    if (kiln::TextMesh* t = text.get()) t->text = Format(currentTime);
    co_await kiln::WaitForSecondsRealtime{1};
    currentTime -= 1;
  }
  // Several countdowns may run at once; only the first to reach zero ends the timer.
  if (timedOut_) co_return;
  timedOut_ = true;
  TimeOut();
}

void Timer::TimeOut() {
  onTimeOut.Invoke();
  GameManager* gm = GameManager::instance();
  if (restartSceneOnTimerEnd) {
    if (gm) gm->ForceFadeIn(true);
    Invoke([this] { RestartScene(); }, 0.5f);
    return;
  }
  if (gm) gm->timerEnabled = false;
  kiln::Destroy(gameObject());
  GameManager::LoadNextScene();
}

void Timer::RestartScene() {
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) kiln::SceneManager::LoadScene(s->name);
  if (GameManager* gm = GameManager::instance()) gm->ForceFadeIn(false);
  kiln::Destroy(gameObject());
}

void Timer::StopTimer() {
  StopCoroutine("TimeCountDown");
  if (GameManager* gm = GameManager::instance()) gm->timerEnabled = false;
  kiln::Destroy(gameObject());
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Timer)
