#include "engine/data/record.h"

#include "engine/platform/debug.h"

namespace kiln {

std::optional<Json> ParseJson(const std::string& text, const std::string& where) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Debug::LogWarning((where.empty() ? std::string("json") : where) + ": not valid JSON");
    return std::nullopt;
  }
  return j;
}

}  // namespace kiln
