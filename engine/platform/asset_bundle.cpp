#include "engine/platform/asset_bundle.h"

#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/zip_reader.h"

namespace kiln {
namespace {

std::shared_ptr<AssetBundle> Refuse(const std::string& path, const std::string& why) {
  Debug::LogError("AssetBundle: the pack \"" + path + "\" is refused: " + why);
  return nullptr;
}

}  // namespace

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : assets_) names.push_back(name);
  return names;
}

std::optional<std::string> AssetBundle::LoadAsset(const std::string& asset) const {
  auto it = assets_.find(asset);
  if (it == assets_.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  if (!FileExists(path)) return Refuse(path, "no such file");
  std::string error;
  std::unique_ptr<ZipReader> archive = ZipReader::OpenFile(path, error);
  if (!archive) return Refuse(path, error);

  auto bundle = std::make_shared<AssetBundle>();
  size_t slash = path.find_last_of('/');
  bundle->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  int64_t count = archive->EntryCount();
  uint64_t total = 0;
  for (int64_t i = 0; i < count; ++i) {
    ZipEntryInfo info;
    if (!archive->Entry(i, info, error) || !info.sizeKnown) return Refuse(path, "an entry cannot be read");
    const std::string& entry = info.name;
    if (!entry.empty() && entry.back() == '/') continue;  // a folder
    total += info.size;
    if (total > MAX_BYTES) return Refuse(path, "it unpacks to more than " + std::to_string(MAX_BYTES) + " bytes");
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.size));
    if (!archive->Read(i, info.size, [&bytes](const char* data, size_t n) { bytes.append(data, n); }, error))
      return Refuse(path, "the entry \"" + entry + "\" " + error);
    if (bytes.size() != info.size) return Refuse(path, "the entry \"" + entry + "\" is damaged: shorter than it declares");
    bundle->assets_[entry] = std::move(bytes);
  }
  return bundle;
}

std::shared_ptr<Task<std::shared_ptr<AssetBundle>>> AssetBundle::LoadFromFileAsync(const std::string& path) {
  return Tasks::Run([path] { return LoadFromFile(path); });
}

}  // namespace kiln
