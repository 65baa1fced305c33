#pragma once
// Small utilities the kit and the game share: the bundle id, version strings and codes, the
// device language as a two-letter code, culture-tolerant date reading, and text forms of
// optional numbers.
#include <cstdint>
#include <optional>
#include <string>

#include "core/culture_date.h"
#include "engine/platform/culture.h"

namespace Quorvik {

struct SystemUtils {
  static constexpr int64_t MAX_DATE_DIFF_SECONDS = 604800;  // seven days
  // The culture with which the last walk through all cultures read a date; none at start.
  static inline std::optional<kiln::CultureInfo> current_culture;

  // bundle_id, or the application's identifier when none is given, without a leading "air.".
  static std::string GetBundleID(const std::optional<std::string>& bundle_id = std::nullopt);

  // "1.2.3" -> 1002003: each "."-part in turn, code = code * 1000 + part. -1 (and an error
  // line) when a part is not an integer or the code does not fit 32 bits.
  static int32_t ConvertVersionStringToCode(const std::string& version);
  // 1002003 -> "1_2_3".
  static std::string ConvertVersionCodeToString(int32_t code);

  // Two-letter code of the device language (Application::systemLanguage()); "en" for any
  // language not in the table.
  static std::string GetSystemLanguageISOCode();
  static std::string GetSystemLanguageISOCode(const std::string& language);

  // Reads a date in the current culture, the remembered one, then every known culture; the
  // result is checked by GetValidatedDate. A text no culture reads gives `default_date`.
  static DateTime DateTimeParse(const std::string& date_string);
  static DateTime DateTimeParse(const std::string& date_string, DateTime default_date);
  static DateTime DateTimeParse(const std::string& date_string, DateTime default_date, DateTime now);

  // A date less than seven days before now (or in the future) as it is; an older one with day
  // and month swapped when that swap is valid and recent; else default_date.
  static DateTime GetValidatedDate(DateTime date, DateTime default_date);
  static DateTime GetValidatedDate(DateTime date, DateTime default_date, DateTime now);

  // The engine's wall clock (fixed in tests and headless runs).
  static DateTime Now();

  static std::string ConvertDoubleNullableToString(std::optional<double> value);  // "" or round-trip text
  static double ConvertDoubleNullableToDouble(std::optional<double> value) { return value.value_or(0.0); }
  static std::string ConvertIntegerNullableToString(std::optional<int> value);
  static int ConvertIntegerNullableToInteger(std::optional<int> value) { return value.value_or(0); }
};

struct PlatformUtils {
  // The game runs as its Android edition everywhere.
  static std::string GetCurrentPlatformName(const std::string& default_value = "") { return "android"; }
};

}  // namespace Quorvik
