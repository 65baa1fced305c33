#pragma once
// Asset bundles: zip packs of asset files read whole into memory (through ZipReader). A pack that
// is not a zip, is damaged (bad directory, bad checksum of an entry) or unpacks to more than
// MAX_BYTES is refused with one log line. Loading can run on a worker as a task.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/tasks.h"

namespace kiln {

class AssetBundle {
 public:
  static constexpr uint64_t MAX_BYTES = 512ull << 20;

  const std::string& name() const { return name_; }
  // The entries' names, sorted; folders are not listed.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(const std::string& asset) const { return assets_.count(asset) > 0; }
  // An entry's bytes; none when the bundle has no such entry.
  std::optional<std::string> LoadAsset(const std::string& asset) const;

  // Loads the pack at once; nullptr (and a log line) when it cannot be read.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  // Loads the pack on a worker; the task's result is the bundle or nullptr.
  static std::shared_ptr<Task<std::shared_ptr<AssetBundle>>> LoadFromFileAsync(const std::string& path);

 private:
  std::string name_;
  std::map<std::string, std::string> assets_;
};

}  // namespace kiln
