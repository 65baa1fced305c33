// Small lookups the reward, map and title scenes share: a scene object's PlayObj by name, a
// collider added only when the object has none, showing and hiding by name.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "scene/play_obj.h"

namespace Quorvik {

inline Vellum::PlayObj* FindPlayObj(const std::string& name) {
  kiln::GameObject* go = kiln::GameObject::Find(name);
  return go ? go->GetComponent<Vellum::PlayObj>() : nullptr;
}

// Adds a collider of type C unless the object already has a 2D collider.
template <class C>
kiln::Collider2D* EnsureCollider(kiln::GameObject* go) {
  if (!go) return nullptr;
  if (kiln::Collider2D* c = go->GetComponent<kiln::Collider2D>()) return c;
  return go->AddComponent<C>();
}

inline void SetActiveNamed(const std::string& name, bool active) {
  if (kiln::GameObject* go = kiln::GameObject::Find(name)) go->SetActive(active);
}

}  // namespace Quorvik
