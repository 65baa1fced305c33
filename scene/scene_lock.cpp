/*
 * When the lock wakes, it saves the scene link of the parent's PlayObj and, if drawn, replaces it.
 */
#include "scene/scene_lock.h"

#include "engine/render/sprite_renderer.h"
#include "scene/play_obj.h"

namespace Vellum {

void SceneLock::Awake() {
  kiln::Transform* parent = transform()->parent();
  PlayObj* owner = parent ? parent->gameObject()->GetComponent<PlayObj>() : nullptr;
  // Must precede the switch below, or altSceneID would be saved as the original.
  if (owner) originalSceneID = owner->sceneLink;
  if (kiln::SpriteRenderer* sr = GetComponent<kiln::SpriteRenderer>()) {
    if (owner) owner->sceneLink = altSceneID;
    sr->set_enabled(false);
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::SceneLock)
