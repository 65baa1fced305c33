/*
 * Turns the store's referrer text into a record of three strings and keeps it in saved data.
 * FromReferrer decodes the text, splits and checks its pairs, and saves only at the end, so a
 * refused text leaves the earlier saved record untouched. TryGetFromSavedData reads that JSON back
 * on later runs.
 */
#include "core/install_referer_data.h"

#include <map>

#include "core/saved_data.h"
#include "core/url_encoding.h"
#include "engine/data/json.h"
#include "engine/platform/debug.h"

namespace Quorvik {
namespace {

// Logs the reason and returns the empty result, so the parser can give up in one statement.
std::optional<InstallRefererData> Refuse(const std::string& why) {
  kiln::Debug::LogError("InstallRefererData: the install referrer is refused: " + why);
  return std::nullopt;
}

}  // namespace

std::optional<InstallRefererData> InstallRefererData::FromReferrer(const std::optional<std::string>& referrer) {
  if (!referrer) return InstallRefererData{};
  // Decoding comes before splitting, so separators that arrive as %3D and %26 still divide the
  // pairs.
  std::string text = UrlEncoding::Decode(*referrer);
  std::map<std::string, std::string> pairs;
  size_t start = 0;
  while (true) {
    size_t amp = text.find('&', start);
    // After a trailing "&" start equals the text's length; substr then gives an empty pair, which
    // the test for "=" refuses.
    std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    size_t eq = pair.find('=');
    if (eq == std::string::npos) return Refuse("a pair without \"=\"");
    std::string key = pair.substr(0, eq);
    size_t second = pair.find('=', eq + 1);
    // The value ends at a second "=": "a=b=c" gives the key "a" and the value "b".
    std::string value = pair.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1);
    if (!pairs.emplace(key, value).second) return Refuse("the key \"" + key + "\" is named twice");
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  InstallRefererData record;
  // A key the text doesn't name gives an empty field, not a refusal.
  auto value_of = [&](const char* key) {
    auto it = pairs.find(key);
    return it == pairs.end() ? std::string() : it->second;
  };
  record.name = value_of(NAME_KEY);
  record.medium = value_of(MEDIUM_KEY);
  record.source = value_of(SOURCE_KEY);
  SavedData::SetJSON(SAVED_DATA_KEY, record.ToJson());
  return record;
}

std::optional<InstallRefererData> InstallRefererData::TryGetFromSavedData() {
  if (!SavedData::HasKey(SAVED_DATA_KEY)) return std::nullopt;
  // With exceptions turned off, broken JSON gives a discarded value, which fails the is_object()
  // test below.
  kiln::Json j = kiln::Json::parse(SavedData::GetJSON(SAVED_DATA_KEY), nullptr, false);
  if (!j.is_object()) {
    kiln::Debug::LogWarning("InstallRefererData: the saved install referrer does not read as a record");
    return std::nullopt;
  }
  InstallRefererData record;
  auto text_of = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  record.name = text_of("name");
  record.medium = text_of("medium");
  record.source = text_of("source");
  return record;
}

std::string InstallRefererData::ToJson() const {
  kiln::Json j = {{"name", name}, {"medium", medium}, {"source", source}};
  // Decoded text can hold bytes that aren't valid UTF-8. The replace handler substitutes them,
  // where the default one would throw.
  return j.dump(-1, ' ', false, kiln::Json::error_handler_t::replace);
}

std::string InstallRefererData::ToString() const {
  return "Name: '" + name + "', medium: '" + medium + "', source: '" + source + "'";
}

}  // namespace Quorvik
