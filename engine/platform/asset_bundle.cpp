#include "engine/platform/asset_bundle.h"

#include <zip.h>

#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace kiln {
namespace {

std::shared_ptr<AssetBundle> Refuse(const std::string& path, const std::string& why) {
  Debug::LogError("AssetBundle: the pack \"" + path + "\" is refused: " + why);
  return nullptr;
}

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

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
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) return Refuse(path, ZipErrorText(code));

  auto bundle = std::make_shared<AssetBundle>();
  size_t slash = path.find_last_of('/');
  bundle->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      return Refuse(path, "an entry cannot be read");
    std::string entry = st.name;
    if (!entry.empty() && entry.back() == '/') continue;  // a folder
    total += st.size;
    if (total > MAX_BYTES) return Refuse(path, "it unpacks to more than " + std::to_string(MAX_BYTES) + " bytes");
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), i, 0));
    if (!file) return Refuse(path, "the entry \"" + entry + "\" cannot be opened: " + zip_strerror(archive.get()));
    std::string bytes(static_cast<size_t>(st.size), '\0');
    zip_int64_t read = bytes.empty() ? 0 : zip_fread(file.get(), bytes.data(), bytes.size());
    // Reading to the end also checks the entry's checksum.
    char extra;
    zip_int64_t more = zip_fread(file.get(), &extra, 1);
    if (read != static_cast<zip_int64_t>(bytes.size()) || more != 0)
      return Refuse(path, "the entry \"" + entry + "\" is damaged: " + zip_file_strerror(file.get()));
    bundle->assets_[entry] = std::move(bytes);
  }
  return bundle;
}

std::shared_ptr<Task<std::shared_ptr<AssetBundle>>> AssetBundle::LoadFromFileAsync(const std::string& path) {
  return Tasks::Run([path] { return LoadFromFile(path); });
}

}  // namespace kiln
