/*
 * Loads clips by asset path and shares them through a cache guarded by a mutex. Scene fields and
 * the preloader both end in LoadAsset, so a sound decoded ahead of time is found again by the
 * field that names it.
 */
#include <map>
#include <mutex>

#include "engine/audio/audio_clip.h"
#include "engine/platform/application.h"
#include "engine/scene/scene_preload.h"

namespace kiln {
namespace {

struct Cache {
  std::mutex mutex;
  // Weak, so the cache keeps no clip alive; a preloaded clip has to be held by someone until it is
  // used.
  std::map<std::string, std::weak_ptr<AudioClip>> byPath;
};

Cache& C() {
  static Cache* c = new Cache();
  return *c;
}

std::string Resolve(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string base = Application::dataPath();
  if (base.empty()) return path;
  return base.back() == '/' ? base + path : base + "/" + path;
}

// Scene loads decode the sounds they name on the loading worker.
std::shared_ptr<void> Preload(const std::string& path) { return AudioClip::LoadAsset(path); }
[[maybe_unused]] const bool kWav = ScenePreload::Register(".wav", Preload);
[[maybe_unused]] const bool kOgg = ScenePreload::Register(".ogg", Preload);

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& path) {
  std::string full = Resolve(path);
  {
    std::lock_guard lock(C().mutex);
    if (auto c = C().byPath[full].lock()) return c;
  }
  // Decoding runs outside the lock so that other lookups do not wait for it. Two threads missing
  // the same path may both load it, and the later store stays in the map.
  auto clip = Load(full);
  clip->set_assetPath(path);
  std::lock_guard lock(C().mutex);
  C().byPath[full] = clip;
  return clip;
}

void AudioClip::ClearAssetCache() {
  std::lock_guard lock(C().mutex);
  C().byPath.clear();
}

std::shared_ptr<AudioClip> AudioClip::FromAssetJson(const Json& j, FieldContext& ctx) {
  if (j.is_string()) return LoadAsset(j.get<std::string>());
  if (j.is_object() && j.contains("path") && j["path"].is_string()) return LoadAsset(j["path"].get<std::string>());
  ctx.Warn("an audio clip is a path");
  return nullptr;
}

Json AudioClip::ToAssetJson() const { return assetPath_.empty() ? Json(name_) : Json(assetPath_); }

}  // namespace kiln
