/*
 * Shares loaded textures by resolved path and hooks image loading into scene preloading. The cache
 * holds weak pointers, so it does not keep a texture alive; the preloaded handle or another owner
 * must.
 */
#include "engine/render/texture_assets.h"

#include <map>
#include <mutex>

#include "engine/platform/application.h"
#include "engine/scene/scene_preload.h"

namespace kiln {

namespace {
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<Texture2D>> byPath;
};
Cache& C() {
  static Cache c;
  return c;
}

// Scene loads decode the images they name on the loading worker.
std::shared_ptr<void> Preload(const std::string& path) { return TextureAssets::Load(path); }
[[maybe_unused]] const bool kPng = ScenePreload::Register(".png", Preload);
[[maybe_unused]] const bool kJpg = ScenePreload::Register(".jpg", Preload);
}  // namespace

std::string TextureAssets::Resolve(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string base = Application::dataPath();
  if (base.empty()) return path;
  return base.back() == '/' ? base + path : base + "/" + path;
}

std::shared_ptr<Texture2D> TextureAssets::Load(const std::string& path) {
  std::string full = Resolve(path);
  auto& c = C();
  {
    std::lock_guard lock(c.mutex);
    // Indexing adds an empty entry for a new path; locking it gives null, as an expired one does,
    // and both lead to a load. The mutex is released before the slow file read.
    if (auto t = c.byPath[full].lock()) return t;
  }
  auto t = Texture2D::LoadFromFile(full);
  std::lock_guard lock(c.mutex);
  c.byPath[full] = t;
  return t;
}

void TextureAssets::ClearCache() {
  std::lock_guard lock(C().mutex);
  // Textures still held elsewhere survive, but a later Load reads their files again and returns
  // separate objects.
  C().byPath.clear();
}

}  // namespace kiln
