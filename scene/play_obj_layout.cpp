// Scene links and screen-edge alignment of scene objects.
#include "engine/scene/scene_manager.h"
#include "scene/play_obj.h"

namespace Vellum {

void PlayObj::SetAlignment(ObjectAlignment type) { alignment = type; }

void PlayObj::LoadSceneLink() {
  if (sceneLink.empty()) return;
  kiln::SceneManager::LoadScene(sceneLink);
}

void PlayObj::ReloadScene() {
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) kiln::SceneManager::LoadScene(s->name);
}

}  // namespace Vellum
