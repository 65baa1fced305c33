#include "ads/conversion_model.h"

#include "engine/data/json.h"

namespace Quorvik {

std::string ConversionModel::ToString() const {
  kiln::Json levels_json = kiln::Json::array();
  for (const ConversionLevel& l : levels) levels_json.push_back({{"keyword", l.keyword}, {"link", l.link}});
  kiln::Json j = kiln::Json::object();
  j["name"] = name;
  j["keyword"] = keyword;
  j["ad_type"] = ad_type;
  j["levels"] = levels_json;
  return j.dump(2);
}

}  // namespace Quorvik
