#pragma once
// Resources: object templates packed into the application, by path ("Prefabs/Name"). A path is
// served by a template that code registered under it, else by the prefab file
// "resources/<path>.json" under the data folder. LoadAsync answers at a later main-thread
// drain (the caller polls isDone once per frame); asset() is the template, or nullptr when the
// path names no object template (one log line).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace kiln {


class ResourceRequest {
 public:
  bool isDone() const { return done_; }
  GameObject* asset() const { return asset_.get(); }

 private:
  friend struct Resources;
  bool done_ = false;
  Ref<GameObject> asset_;
};

struct Resources {
  // `build` makes the template's root (created inside the hidden template scene); it runs at
  // the first load of the path and the template is kept until Clear.
  static void RegisterTemplate(const std::string& path, std::function<GameObject*()> build);
  static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
  // The template now (main thread), or nullptr.
  static GameObject* Load(const std::string& path);
  // Forgets the built templates (the registrations stay).
  static void Clear();
};

}  // namespace kiln
