/*
 * Converts a list of ids to and from comma-joined text and keeps it in SavedData under the key the
 * caller passes. Read and Write both ask KitPresent first, so SavedData is left alone while that
 * object is absent.
 */
#include "templates/creative/common/unlocked_tools_store.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/saved_data.h"
#include "engine/core/game_object.h"

namespace Vellum {

std::vector<int> UnlockedToolsStore::Parse(const std::string& text) {
  std::vector<int> ids;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    errno = 0;
    // strtol sets errno on overflow but does not clear it, hence the reset just above. Requiring
    // the whole part to be consumed drops "12x" instead of taking 12. So "5,x,5,9" gives {5, 9},
    // and the empty part after a trailing comma is skipped.
    long id = std::strtol(part.c_str(), &end, 10);
    bool ok = !part.empty() && end && *end == '\0' && errno == 0 && id >= INT_MIN && id <= INT_MAX;
    if (ok && std::find(ids.begin(), ids.end(), static_cast<int>(id)) == ids.end()) ids.push_back(static_cast<int>(id));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ids;
}

std::string UnlockedToolsStore::Join(const std::vector<int>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
  return out;
}

bool UnlockedToolsStore::KitPresent() { return kiln::GameObject::Find("Quorvik") != nullptr; }

std::vector<int> UnlockedToolsStore::Read(const std::string& key) {
  if (!KitPresent() || !Quorvik::SavedData::HasKey(key)) return {};
  return Parse(Quorvik::SavedData::GetString(key));
}

bool UnlockedToolsStore::Write(const std::string& key, const std::vector<int>& ids) {
  if (!KitPresent()) return false;
  Quorvik::SavedData::SetString(key, Join(ids));
  return true;
}

}  // namespace Vellum
