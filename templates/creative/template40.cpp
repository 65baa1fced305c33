#include "templates/creative/template40.h"

#include <algorithm>
#include <cstdlib>

#include "core/saved_data.h"
#include "engine/core/game_object.h"

namespace Vellum {

void Template40::Start() {
  Template::Start();
  unlockedToolsList.clear();
  if (!kiln::GameObject::Find("Quorvik") || !Quorvik::SavedData::HasKey(PurchasedToolsKey())) return;
  std::string text = Quorvik::SavedData::GetString(PurchasedToolsKey());
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char* end = nullptr;
    long id = std::strtol(part.c_str(), &end, 10);
    // Empty or non-numeric entries are skipped: a damaged list still unlocks what it can.
    if (!part.empty() && end && *end == '\0' &&
        std::find(unlockedToolsList.begin(), unlockedToolsList.end(), static_cast<int>(id)) == unlockedToolsList.end())
      unlockedToolsList.push_back(static_cast<int>(id));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The locks of the listed tools come off (without animation) once tools and their locks exist.
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template40)
