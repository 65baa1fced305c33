/*
 * Maps each path to a weak handle under one mutex, so threads share a parsed document while a
 * holder lives, and the map itself never keeps it in memory.
 */
#include "engine/data/parsed_files.h"

#include <map>
#include <mutex>

namespace kiln {

namespace {
struct Held {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<const Json>> byPath;
};
Held& H() {
  static Held* h = new Held();
  return *h;
}
}  // namespace

std::shared_ptr<const Json> ParsedFiles::Hold(const std::string& fullPath, Json doc) {
  auto shared = std::make_shared<const Json>(std::move(doc));
  std::lock_guard lock(H().mutex);
  auto& byPath = H().byPath;
  // Entries of loads that are over go as new ones come.
  for (auto it = byPath.begin(); it != byPath.end();) it = it->second.expired() ? byPath.erase(it) : std::next(it);
  byPath[fullPath] = shared;
  return shared;
}

std::shared_ptr<const Json> ParsedFiles::Find(const std::string& fullPath) {
  std::lock_guard lock(H().mutex);
  auto it = H().byPath.find(fullPath);
  // lock() gives nullptr for an entry whose last handle is gone but which no later Hold has swept
  // yet.
  return it == H().byPath.end() ? nullptr : it->second.lock();
}

}  // namespace kiln
