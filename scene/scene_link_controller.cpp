#include "scene/scene_link_controller.h"

#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/scene/scene_manager.h"
#include "scene/game_manager.h"
#include "scene/loader.h"

namespace Vellum {

std::optional<Quorvik::DeepLinking::DLControllerAttribute> SceneLinkController::ControllerAttribute() const {
  return Quorvik::DeepLinking::DLControllerAttribute(SCHEME, AUTHORITY);
}

std::vector<Quorvik::DeepLinking::DLRouteMethod> SceneLinkController::RouteMethods() {
  return {Quorvik::DeepLinking::DLRoute("open", "Open", &SceneLinkController::Open, {"name"})};
}

void SceneLinkController::Open(const std::string& name) {
  int index = kiln::SceneManager::GetBuildIndexByName(name);
  if (name.empty() || index <= 0) {
    // The loading scene (0) is never a target; other names are not scenes of this game.
    kiln::Debug::LogWarning("SceneLinkController: no scene \"" + name.substr(0, 64) + "\" to open");
    return;
  }
  kiln::Debug::Log("SceneLinkController: opening \"" + name + "\"");
  pending_ = name;
  Update();
}

// The pending scene goes to a loader that has not started its load yet (the link came with the
// launch), else to the game manager once there is one.
void SceneLinkController::Update() {
  if (pending_.empty()) return;
  for (Loader* loader : kiln::FindObjectsOfType<Loader>())
    if (!loader->asyncOperation) {
      loader->sceneToLoad = pending_;
      pending_.clear();
      return;
    }
  if (!GameManager::hasInstance()) return;
  std::string name;
  name.swap(pending_);
  GameManager::LoadScene(name);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::SceneLinkController)
