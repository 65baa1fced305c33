#pragma once
// InstallRefererData: the install referrer record (campaign, medium and source) parsed from the
// referrer text the store hands the installation, kept as JSON in saved data under
// "install_referrer_json" so that it is parsed once per installation.
#include <optional>
#include <string>

namespace Quorvik {

struct InstallRefererData {
  static constexpr const char* SAVED_DATA_KEY = "install_referrer_json";
  static constexpr const char* NAME_KEY = "utm_campaign";
  static constexpr const char* MEDIUM_KEY = "utm_medium";
  static constexpr const char* SOURCE_KEY = "utm_source";

  std::string name;
  std::string medium;
  std::string source;

  // Parses and saves a referrer text. No text gives an empty record that is not saved. A text
  // with a pair without "=" (an empty text and a trailing "&" included) or a key named twice is
  // refused whole: nothing is saved, an error goes to the engine log, and the result is none.
  static std::optional<InstallRefererData> FromReferrer(const std::optional<std::string>& referrer);
  // The saved record; none when saved data has none (or it does not read as a record).
  static std::optional<InstallRefererData> TryGetFromSavedData();

  // {"name":…,"medium":…,"source":…} in this order.
  std::string ToJson() const;
  // "Name: '<name>', medium: '<medium>', source: '<source>'".
  std::string ToString() const;
  bool operator==(const InstallRefererData&) const = default;
};

}  // namespace Quorvik
