/*
 * Lists the game objects behind a scene's root transforms in root order, skipping transforms
 * without one.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace kiln {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (Transform* t : roots_)
    if (t->gameObject()) out.push_back(t->gameObject());
  return out;
}

}  // namespace kiln
