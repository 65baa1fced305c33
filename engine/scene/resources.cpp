/*
 * Serves object templates by path, building each one at its first load and keeping it for later
 * calls. Load looks among the built templates, then runs the registered builder, and hands a path
 * without a builder to the prefab loader. Both maps are touched under the mutex, and built roots
 * hang under one inactive holder in the prefab scene. LoadAsync runs the same Load from the
 * main-thread queue.
 */
#include "engine/scene/resources.h"

#include <map>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/tasks.h"
#include "engine/scene/scene_file.h"

namespace kiln {

namespace {

struct Store {
  std::mutex mutex;
  std::map<std::string, std::function<GameObject*()>> builders;
  std::map<std::string, Ref<GameObject>> built;
  Ref<GameObject> holder;
};

Store& TheStore() {
  static Store* store = new Store;  // registrations come from static constructors of every module
  return *store;
}

}  // namespace

void Resources::RegisterTemplate(const std::string& path, std::function<GameObject*()> build) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.builders[path] = std::move(build);
  // Drops the template an earlier builder made, so that the next Load runs the new builder.
  s.built.erase(path);
}

GameObject* Resources::Load(const std::string& path) {
  Store& s = TheStore();
  std::function<GameObject*()> build;
  {
    std::lock_guard lock(s.mutex);
    if (auto it = s.built.find(path); it != s.built.end() && it->second) return it->second.get();
    if (auto it = s.builders.find(path); it != s.builders.end()) build = it->second;
  }
  if (build) {
    World::BeginCreation(World::PrefabScene());
    if (!s.holder) {
      GameObject* h = World::NewObject("Resources");
      h->SetActive(false);
      s.holder.reset(h);
    }
    // Runs without the lock, since std::mutex is not recursive and a builder that calls Load would
    // block on it.
    GameObject* root = build();
    if (root) root->transform()->SetParent(s.holder->transform(), false);
    World::EndCreation();
    std::lock_guard lock(s.mutex);
    s.built[path].reset(root);
    return root;
  }
  const std::string file = "resources/" + path + ".json";
  if (!FileExists(JoinPath(Application::dataPath(), file))) {
    Debug::LogWarning("Resources: no object template \"" + path + "\"");
    return nullptr;
  }
  return Prefabs::Load(file);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
  auto request = std::make_shared<ResourceRequest>();
  // The posted task shares ownership of the request, which stays alive even if the caller drops
  // it.
  MainThread::Post([request, path] {
    request->asset_.reset(Load(path));
    request->done_ = true;
  });
  return request;
}

void Resources::Clear() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.built.clear();
  if (s.holder) World::DestroyImmediate(s.holder.get());
  s.holder.reset();
}

}  // namespace kiln
