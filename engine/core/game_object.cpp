/*
 * Creates game objects, switches them on and off, attaches their components and finds them by
 * name, path or tag. Work that concerns the whole scene goes to World, which is told of a change
 * after the object's own state is updated. The searches return active objects only.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/platform/debug.h"

namespace kiln {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) { return World::NewObject(name); }

namespace {
uint64_t& ActiveChanges() {
  static uint64_t count = 1;
  return count;
}
}  // namespace

uint64_t GameObject::activeChanges() { return ActiveChanges(); }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroyed()) return;
  activeSelf_ = value;
  // Counted before the world is told, so code run from that call already sees the new count.
  ++ActiveChanges();
  World::OnActiveChanged(this);
}

Component* GameObject::AddComponent(const std::string& className) {
  auto c = Registry<Component>::Instance().Create(className);
  if (!c) {
    Debug::LogWarning("GameObject::AddComponent: no component class named \"" + className + "\"");
    return nullptr;
  }
  Component* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

void GameObject::AttachComponent(std::shared_ptr<Component> c) {
  if (!c || destroyed()) return;
  // Raised before the paths split, so a transform also ends any remembered failed lookup.
  ++componentsVersion_;
  if (auto t = std::dynamic_pointer_cast<Transform>(c)) {
    if (transform_) {
      ReplaceTransform(std::move(t));
      return;
    }
    c->gameObject_ = this;
    transform_ = t.get();
    // The transform goes to the front of the list even when other components were attached first.
    // It returns without World::OnComponentAttached, which is called for other components only.
    components_.insert(components_.begin(), std::move(c));
    return;
  }
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  World::OnComponentAttached(this, raw);
}

// Swaps the transform in the same list slot, keeping component order. The hierarchy is copied
// while the list still owns the old transform.
void GameObject::ReplaceTransform(std::shared_ptr<Transform> t) {
  Transform* old = transform_;
  t->gameObject_ = this;
  t->CopyHierarchyFrom(*old);
  transform_ = t.get();
  for (auto& c : components_)
    if (c.get() == old) {
      // Must come before the assignment below, which drops the list's ownership and may free
      // `old`.
      old->destroyed_ = true;
      c = std::move(t);
      break;
    }
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  if (nameOrPath.find('/') == std::string::npos) {
    GameObject* found = nullptr;
    World::ForEachObject([&](GameObject* go) {
      if (go->activeInHierarchy() && go->name == nameOrPath) {
        found = go;
        return false;
      }
      return true;
    });
    return found;
  }
  // "/a/b/c" gives root "a" and rest "b/c". "/a" gives root "a" and an empty rest, so it matches
  // roots only, whereas plain "a" is looked up among all objects above.
  std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (Scene* s : World::Scenes()) {
    for (GameObject* root : s->GetRootGameObjects()) {
      if (root->name != rootName) continue;
      GameObject* go = root;
      if (!rest.empty()) {
        Transform* t = root->transform()->Find(rest);
        go = t ? t->gameObject() : nullptr;
      }
      // A missing or inactive result does not end the search: another root of the same name may
      // still hold the path.
      if (go && go->activeInHierarchy()) return go;
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  World::ForEachObject([&](GameObject* go) {
    if (go->activeInHierarchy() && go->tag == tag) {
      found = go;
      return false;
    }
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  World::ForEachObject([&](GameObject* go) {
    if (go->activeInHierarchy() && go->tag == tag) out.push_back(go);
    return true;
  });
  return out;
}

}  // namespace kiln
