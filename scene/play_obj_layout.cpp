// Scene links and screen-edge alignment of scene objects.
#include "engine/scene/scene_manager.h"
#include "engine/render/camera.h"
#include "scene/game_manager.h"
#include "scene/play_obj.h"

namespace Vellum {

// Shifts the object sideways by border_x * ratio screen pixels, 20 for 10 * 2, by converting to
// the screen and back. For other alignments, or without a main camera, only the field changes.
void PlayObj::SetAlignment(ObjectAlignment type) {
  alignment = type;
  if (type != ObjectAlignment::ALIGN_LEFT && type != ObjectAlignment::ALIGN_RIGHT) return;
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return;
  float b = GameManager::border_x * GameManager::ratio;
  if (type == ObjectAlignment::ALIGN_RIGHT) {
    kiln::Vector3 wp = transform()->position();
    kiln::Vector3 p = cam->WorldToScreenPoint(wp);
    // Passing p.z back keeps the object's depth, on which the world x depends under a perspective
    // camera.
    kiln::Vector3 w = cam->ScreenToWorldPoint({p.x + b, p.y, p.z});
    m_position = {w.x, wp.y, wp.z};
  } else {
    kiln::Vector3 p = cam->WorldToScreenPoint(m_position);
    m_position.x = cam->ScreenToWorldPoint({p.x - b, p.y, p.z}).x;
  }
}

void PlayObj::LoadSceneLink() {
  if (!sceneLink.empty()) GameManager::TryLoadSceneViaTemplate(sceneLink);
}

// Does nothing without an active scene; the fade request follows the load call.
void PlayObj::ReloadScene() {
  kiln::Scene* s = kiln::SceneManager::GetActiveScene();
  if (!s) return;
  kiln::SceneManager::LoadScene(s->name);
  if (GameManager* gm = GameManager::instance()) gm->ForceFadeIn(false);
}

}  // namespace Vellum
