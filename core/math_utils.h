#pragma once
// Number reading that tolerates the device's culture: "3,5" and "3.5" both read as 3.5, and a
// text with both separators is tried in the current culture, the culture that worked last time
// and then every known culture. Also the text form in which the kit stores doubles.
#include <optional>
#include <string>

#include "engine/platform/culture.h"

namespace Quorvik {

struct MathUtils {
  // The culture with which the last walk through all cultures succeeded; none at start.
  static inline std::optional<kiln::CultureInfo> culture_info;

  // The text parsed as a double, or default_val (with a log line) when it is not a number.
  // "NaN" reads as not-a-number.
  static double ParseDouble(const std::string& text, double default_val);
  // As ParseDouble, but a not-a-number result gives default_val on every path.
  static float ParseFloat(const std::string& text, float default_val);

  // One culture, whole text: the culture's separators, surrounding spaces, a sign, an exponent,
  // and the symbols "NaN", "Infinity", "-Infinity" (any case). False with an error text otherwise.
  static bool TryParse(const std::string& text, const kiln::CultureInfo& culture, double& out, std::string& error);

  // The shortest text that reads back as the same double, with the culture's decimal separator:
  // plain digits for exponents from -4 to 14, else "1.5E+20" / "1E-07"; "NaN", "Infinity".
  static std::string FormatDouble(double value, const kiln::CultureInfo& culture);
  static std::string FormatDouble(double value) { return FormatDouble(value, kiln::Culture::Current()); }
};

}  // namespace Quorvik
