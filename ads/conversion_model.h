#pragma once
// The conversion model that the maker's ad client hands over: a name, the keyword and ad type
// it applies to, and its levels. ToString is the record as indented JSON by field name.
#include <optional>
#include <string>
#include <vector>

namespace Quorvik {

struct ConversionLevel {
  std::string keyword;
  std::string link;
};

class ConversionModel {
 public:
  std::string name;
  std::string keyword;
  std::string ad_type;
  std::vector<ConversionLevel> levels;

  std::string ToString() const;
  // Reads the record by field name from JSON text; none when the text is not a JSON object.
  // Missing or mistyped fields keep their defaults.
  static std::optional<ConversionModel> FromJson(const std::string& text);
};

// The attribution hook of ad networks; nothing to register in this system.
class AdNetworksAttribution {
 public:
  static void Register() {}
  static void UpdateConversionValue(int) {}
};

}  // namespace Quorvik
