// Scene navigation of the game manager: covered scene changes with an ad chance, the held
// asynchronous load, and the queue of visited map scenes.
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "scene/game_manager.h"
#include "scene/kit_services.h"
#include "scene/level_progress.h"
#include "scene/status_bar_controller.h"
#include "scene/template.h"

namespace Vellum {

namespace {
kiln::Scene* Active() { return kiln::SceneManager::GetActiveScene(); }
// Gives -1 when no scene is active, which LoadScene treats like the start scenes because it tests
// for an index below 2.
int ActiveIndex() {
  kiln::Scene* s = Active();
  return s ? s->buildIndex : -1;
}
}  // namespace

bool GameManager::InBuildList(const std::string& sceneName) {
  return kiln::SceneManager::GetBuildIndexByName(sceneName) >= 0;
}

// An empty name means the last map scene and skips the build list test. The template and the
// manager are both optional here; the load goes ahead without them.
void GameManager::LoadScene(const std::string& sceneName) {
  Template* t = Template::activeInstance();
  if (!sceneName.empty() && !InBuildList(sceneName)) {
    // A misspelt scene name: the player stays and plays on.
    kiln::Debug::LogWarning("GameManager.LoadScene: scene \"" + sceneName + "\" is not in the build list; the scene stays");
    if (t) t->ResumeAfterFailedChange();
    return;
  }
  GameManager* gm = instance();
  if (t && gm) gm->lastSceneID = t->sceneID;
  bool transition = Template::UseTransition();
  if (t) t->GenerateSmartObj();
  if (gm) gm->SetTransition(transition);

  KitServices::AdFinished next;
  if (sceneName.empty()) {
    next = [](bool) { LoadLastMapScene(); };
  } else {
    next = [sceneName](bool) { StartSceneLoading(sceneName, false, false); };
  }

  bool started = false;
  // Leaving a scene with an index below 2 asks for the start ad whatever the transition setting.
  // Later scenes ask only when a transition is used and the template is neither a map nor a
  // watch-ad scene.
  if (ActiveIndex() < 2)
    started = KitServices::ShowAd(KitServices::KEYWORD_START, next);
  else if (transition && !(t && (t->IsMapScene() || t->IsWatchAdScene())))
    started = KitServices::ShowAd(KitServices::KEYWORD_BETWEEN_SCENES, next);
  // When ShowAd returns true, the continuation is left to the ad; calling it here as well would
  // request the load twice.
  if (!started) next(false);
}

void GameManager::LoadNextScene() {
  if (!hasInstance()) return;
  Template* t = Template::activeInstance();
  // The template's own nextScene wins over the reward scene, and the last map scene is the
  // fallback.
  if (t && !t->nextScene.empty()) {
    LoadScene(t->nextScene);
    return;
  }
  GameManager* gm = instance();
  LevelProgress* level = LevelProgress::instance();
  if (gm && gm->levelUpEnabled && level && level->IsLevelIncreased() && level->HasRewardScene()) {
    LoadScene(REWARD_SCENE);
    return;
  }
  LoadLastMapScene();
}

void GameManager::LoadLastMapScene() {
  KitServices::AdFinished next;
  // From build index 1 there is no map to go back to, so the continuation quits the application.
  // Escape in that scene ends up here too.
  if (ActiveIndex() == 1)
    next = [](bool) { kiln::Application::Quit(); };
  else
    next = [](bool) { StartSceneLoading(lastMapScene(), false, false); };
  // Asks for the cover without consulting Template::UseTransition; transitionEnabled can still
  // prevent it.
  if (GameManager* gm = instance()) gm->SetTransition(true);
  if (!KitServices::ShowAd(KitServices::KEYWORD_BRANCH_END, next)) next(false);
}

void GameManager::TryLoadSceneViaTemplate(const std::string& sceneName) {
  if (!hasInstance()) return;
  kiln::Scene* active = Active();
  if (active && active->name == sceneName) return;
  Template* t = Template::activeInstance();
  if (!t) return;
  if (!InBuildList(sceneName)) {
    kiln::Debug::LogWarning("GameManager.TryLoadSceneViaTemplate: scene \"" + sceneName + "\" is not in the build list");
    return;
  }
  // Nothing is loaded here: the target is left in goToScene and the template plays its ending
  // first.
  t->goToScene = sceneName;
  t->PlayEndAnimationsAndSounds();
}

void GameManager::ReloadScene() {
  if (GameManager* gm = instance()) gm->SetTransition(Template::UseTransition());
  // The target is the active scene itself, which StartSceneLoading refuses unless allowReload is
  // true.
  if (kiln::Scene* active = Active()) StartSceneLoading(active->name, false, true);
}

void GameManager::SetTransition(bool active) {
  SceneFadeOverlay* o = fadeOverlay();
  if (transitionEnabled && o && active) o->SetFade(SceneFadeOverlay::IN);
}

void GameManager::StartSceneLoading(const std::string& sceneName, bool allowOvertake, bool allowReload) {
  kiln::Scene* active = Active();
  if (active && active->name == sceneName && !allowReload) return;
  StartSceneLoading([sceneName] { s_currentSceneOperation = kiln::SceneManager::LoadSceneAsync(sceneName); }, allowOvertake);
}

void GameManager::StartSceneLoading(int buildIndex, bool allowOvertake, bool allowReload) {
  if (ActiveIndex() == buildIndex && !allowReload) return;
  StartSceneLoading([buildIndex] { s_currentSceneOperation = kiln::SceneManager::LoadSceneAsync(buildIndex); }, allowOvertake);
}

void GameManager::StartSceneLoading(const std::function<void()>& action, bool allowOvertake) {
  // A load still in progress makes this request a no-op unless it may overtake. The test comes
  // before anything is changed, so a refused request leaves the running operation and s_changeFrom
  // untouched.
  if (s_currentSceneOperation && !s_currentSceneOperation->isDone() && !allowOvertake) return;
  action();
  s_changeFrom.reset(Template::activeInstance());
  StatusBarController::SetTemplateTimestamp();
  if (s_currentSceneOperation) {
    // Holds the new scene back until StepLoading allows its activation.
    s_currentSceneOperation->allowSceneActivation = false;
    s_isLoadingScene = true;
  }
}

void GameManager::StepLoading() {
  std::shared_ptr<kiln::AsyncOperation> op = s_currentSceneOperation;
  SceneFadeOverlay* overlay = fadeOverlay();
  // Without an overlay, or with one that is not fading, there is no cover to wait for and the
  // scene is activated as soon as it is ready.
  bool idle = !overlay || overlay->isIdle();
  if (s_isLoadingScene && op && (op->isDone() || op->progress() >= 0.9f) && idle) {
    Template* t = Template::activeInstance();
    // The fade out below is armed only if the cover had faded in and the template is not in
    // STAT_SKIP.
    if (overlay && overlay->isFadeIn() && !(t && t->state == Template::STAT_SKIP)) scene_loaded = true;
    op->allowSceneActivation = true;
    s_isLoadingScene = false;
  }
  // Runs on a later frame than the release when the operation still has to finish; scene_loaded
  // carries the request across those frames.
  if (scene_loaded && op && op->isDone()) {
    if (overlay) overlay->SetFade(SceneFadeOverlay::OUT);
    scene_loaded = false;
  }
  if (!s_isLoadingScene && op && op->isDone() && s_changeFrom) {
    // A successful load replaced the scene, and with it the template that started it.
    if (Template* from = s_changeFrom.get()) from->ResumeAfterFailedChange();
    s_changeFrom.reset();
  }
}

void GameManager::TryRebuildMapQueueWith(const kiln::Scene* scene) {
  Template* t = Template::activeInstance();
  if (!t || !t->JoinsMapQueue() || !scene) return;
  if (!s_mapSceneQueue) s_mapSceneQueue.emplace();
  std::vector<int>& q = *s_mapSceneQueue;
  // Each build index stands in the queue at most once. With [1, 4, 7], a return to 4 cuts it to
  // [1, 4], while a first visit to 9 makes it [1, 4, 7, 9].
  for (size_t i = 0; i < q.size(); ++i)
    if (q[i] == scene->buildIndex) {
      RemoveMapQueueFrom(static_cast<int>(i), false);
      return;  // the coins earned in the branch start again once the coin system exists
    }
  q.push_back(scene->buildIndex);
}

void GameManager::RemoveMapQueueFrom(int index, bool including) {
  int start = including ? index : index + 1;
  if (!s_mapSceneQueue) return;
  std::vector<int>& q = *s_mapSceneQueue;
  // With including false and the last entry's index, start equals the size and nothing is erased.
  if (start >= 0 && start < static_cast<int>(q.size())) q.erase(q.begin() + start, q.end());
}

bool GameManager::IsFirstMap(int buildIndex) {
  // Before any map has been queued, every index counts as the first map.
  if (!s_mapSceneQueue || s_mapSceneQueue->empty()) return true;
  return buildIndex == s_mapSceneQueue->front();
}

int GameManager::lastMapScene() {
  if (!s_mapSceneQueue || s_mapSceneQueue->empty()) return 1;
  const std::vector<int>& q = *s_mapSceneQueue;
  // With [1, 4, 7], scene 7 goes back to 4, and a scene that is not the last entry goes to 7. With
  // only [7], scene 7 goes to build index 1, the same fallback as for an empty queue.
  if (ActiveIndex() == q.back()) return q.size() < 2 ? 1 : q[q.size() - 2];
  return q.back();
}

}  // namespace Vellum
