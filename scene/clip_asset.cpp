#include "scene/clip_asset.h"

#include <map>
#include <mutex>

#include "engine/platform/application.h"

namespace Vellum {

namespace {
std::mutex g_mutex;
std::map<std::string, std::weak_ptr<kiln::AudioClip>>& Cache() {
  static std::map<std::string, std::weak_ptr<kiln::AudioClip>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<kiln::AudioClip> ClipAsset::Load(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (auto it = Cache().find(path); it != Cache().end())
    if (auto clip = it->second.lock()) return clip;
  std::string full = (!path.empty() && path[0] == '/') ? path : kiln::Application::dataPath() + "/" + path;
  auto clip = kiln::AudioClip::Load(full);
  if (!clip) return nullptr;
  clip->set_assetPath(path);
  Cache()[path] = clip;
  return clip;
}

std::shared_ptr<kiln::AudioClip> ClipAsset::Read(const kiln::Json& j, kiln::FieldContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    ctx.Warn("an audio clip must be a path, got " + std::string(j.type_name()));
    return nullptr;
  }
  std::string path = j.get<std::string>();
  if (path.empty()) return nullptr;
  return Load(path);
}

kiln::Json ClipAsset::Write(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (!clip || clip->assetPath().empty()) return kiln::Json();
  return clip->assetPath();
}

std::vector<std::shared_ptr<kiln::AudioClip>> ClipAsset::ReadList(const kiln::Json& j, kiln::FieldContext& ctx) {
  std::vector<std::shared_ptr<kiln::AudioClip>> out;
  if (j.is_null()) return out;
  if (!j.is_array()) {
    ctx.Warn("expected a list of audio clips, got " + std::string(j.type_name()));
    return out;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    kiln::FieldScope scope(ctx, i);
    if (auto clip = Read(j[i], ctx)) out.push_back(std::move(clip));
  }
  return out;
}

kiln::Json ClipAsset::WriteList(const std::vector<std::shared_ptr<kiln::AudioClip>>& clips) {
  kiln::Json j = kiln::Json::array();
  for (const auto& c : clips) j.push_back(Write(c));
  return j;
}

void ClipAsset::ClearCache() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Cache().clear();
}

}  // namespace Vellum
