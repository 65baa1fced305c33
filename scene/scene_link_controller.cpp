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
  // Still loading and the loader has not started its load: it loads this scene instead.
  for (Loader* loader : kiln::FindObjectsOfType<Loader>())
    if (!loader->asyncOperation) {
      loader->sceneToLoad = name;
      return;
    }
  pending_ = name;
  Update();
}

void SceneLinkController::Update() {
  if (pending_.empty() || !GameManager::hasInstance()) return;
  std::string name;
  name.swap(pending_);
  GameManager::LoadScene(name);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::SceneLinkController)
