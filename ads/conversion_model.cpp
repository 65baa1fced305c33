/*
 * Turns a ConversionModel into JSON text and back under the same field names, so FromJson reads
 * what ToString writes.
 */
#include "ads/conversion_model.h"

#include "engine/data/json.h"

namespace Quorvik {

std::string ConversionModel::ToString() const {
  // Created as an array so that a model without levels is written with [] and not null.
  kiln::Json levels_json = kiln::Json::array();
  for (const ConversionLevel& l : levels) levels_json.push_back({{"keyword", l.keyword}, {"link", l.link}});
  kiln::Json j = kiln::Json::object();
  j["name"] = name;
  j["keyword"] = keyword;
  j["ad_type"] = ad_type;
  j["levels"] = levels_json;
  return j.dump(2);
}

std::optional<ConversionModel> ConversionModel::FromJson(const std::string& text) {
  kiln::Json j = kiln::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto str = [](const kiln::Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  ConversionModel m;
  m.name = str(j, "name");
  m.keyword = str(j, "keyword");
  m.ad_type = str(j, "ad_type");
  // Entries that are not objects are dropped, while an object lacking a field still counts:
  // [{"keyword":"a"}, 5] gives one level with an empty link.
  if (auto l = j.find("levels"); l != j.end() && l->is_array())
    for (const kiln::Json& level : *l)
      if (level.is_object()) m.levels.push_back({str(level, "keyword"), str(level, "link")});
  return m;
}

}  // namespace Quorvik
