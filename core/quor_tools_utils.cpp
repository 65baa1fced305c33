/*
 * Turns the library's JSON text into records, reporting malformed text as nullopt instead of
 * throwing.
 */
#include "core/quor_tools_utils.h"

#include <nlohmann/json.hpp>

namespace Quorvik::Tools {

namespace {

// The last argument turns parse exceptions off; bad text then yields a discarded value, which is
// tested next.
std::optional<nlohmann::json> Object(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// Numbers are not converted: {"value": 5} reads as null, {"value": "5"} as "5".
std::optional<std::string> Member(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<QuorToolsEventData> QuorToolsEventData::ParseEventJson(const std::string& text) {
  auto j = Object(text);
  if (!j) return std::nullopt;
  return QuorToolsEventData{Member(*j, "key"), Member(*j, "value")};
}

std::optional<QuorToolsAsyncData> QuorToolsAsyncData::Parse(const std::string& text) {
  auto j = Object(text);
  if (!j) return std::nullopt;
  return QuorToolsAsyncData{Member(*j, "operation").value_or(""), Member(*j, "key").value_or(""),
                            Member(*j, "value").value_or("")};
}

}  // namespace Quorvik::Tools
