/*
 * Reads numbers whose decimal separator isn't known in advance, and writes doubles as text for a
 * given culture. The parsers first look at the separators: a text with both "." and "," is tried
 * against a series of cultures, while any other text has its commas turned into points and is read
 * as invariant. A culture found by searching the known list is remembered in
 * MathUtils::culture_info, which later calls try early. Failed attempts are logged, and the
 * caller's default is returned when nothing fits.
 */
#include "core/math_utils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/known_cultures.h"
#include "engine/platform/debug.h"

namespace Quorvik {
namespace {

std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both texts must end together, so a mere prefix such as "Inf" doesn't match "Infinity".
  return i == a.size() && !b[i];
}

bool TrySymbol(const std::string& text, double& out) {
  std::string t = Trim(text);
  if (EqualsNoCase(t, "NaN")) {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (EqualsNoCase(t, "Infinity") || EqualsNoCase(t, "+Infinity") || t == "\xE2\x88\x9E") {
    out = std::numeric_limits<double>::infinity();
    return true;
  }
  if (EqualsNoCase(t, "-Infinity") || t == "-\xE2\x88\x9E") {
    out = -std::numeric_limits<double>::infinity();
    return true;
  }
  return false;
}

std::string FormatError(const std::string& text) {
  return "The input string '" + text + "' was not in a correct format.";
}

// Both separators present: current culture, remembered culture, then every known culture.
template <class LogFn>
bool ParseWithCultures(const std::string& text, double& out, LogFn log) {
  std::string error;
  // A success here isn't remembered, since the current culture is tried first on the next call
  // anyway.
  if (MathUtils::TryParse(text, kiln::Culture::Current(), out, error)) return true;
  log(error);
  if (MathUtils::culture_info) {
    if (MathUtils::TryParse(text, *MathUtils::culture_info, out, error)) return true;
    log(error);
  }
  for (const kiln::CultureInfo& culture : KnownCultures()) {
    if (MathUtils::TryParse(text, culture, out, error)) {
      // Remembered so that the next text of this kind can skip the walk through the list.
      MathUtils::culture_info = culture;
      return true;
    }
    log(error);
  }
  return false;
}

// One separator at most: commas become points and the invariant culture reads the text.
bool ParseInvariant(const std::string& text, double& out, std::string& error) {
  // A lone comma is taken as the decimal separator, never as grouping: "1,234" reads as 1.234.
  std::string dotted = text;
  for (char& c : dotted)
    if (c == ',') c = '.';
  return MathUtils::TryParse(dotted, kiln::Culture::Invariant(), out, error);
}

bool HasBothSeparators(const std::string& text) {
  return text.find('.') != std::string::npos && text.find(',') != std::string::npos;
}

}  // namespace

bool MathUtils::TryParse(const std::string& text, const kiln::CultureInfo& culture, double& out, std::string& error) {
  // Symbols come first and are accepted whatever the culture calls them.
  if (TrySymbol(text, out)) return true;
  if (kiln::Culture::TryParseDouble(text, out, culture)) return true;
  error = FormatError(text);
  return false;
}

double MathUtils::ParseDouble(const std::string& text, double default_val) {
  auto log = [](const std::string& error) { kiln::Debug::Log("ParseDouble parse failed with error: " + error); };
  double value = 0;
  if (HasBothSeparators(text)) return ParseWithCultures(text, value, log) ? value : default_val;
  std::string error;
  if (ParseInvariant(text, value, error)) return value;
  log(error);
  return default_val;
}

float MathUtils::ParseFloat(const std::string& text, float default_val) {
  auto log = [](const std::string& error) { kiln::Debug::Log("ParseFloat parse failed with error: " + error); };
  double value = 0;
  bool ok;
  if (HasBothSeparators(text)) {
    ok = ParseWithCultures(text, value, log);
  } else {
    std::string error;
    ok = ParseInvariant(text, value, error);
    if (!ok) log(error);
  }
  // Unlike ParseDouble, which returns a parsed NaN as it is, this gives the default for it.
  if (!ok || std::isnan(value)) return default_val;
  return static_cast<float>(value);
}

std::string MathUtils::FormatDouble(double value, const kiln::CultureInfo& culture) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Without a precision, to_chars writes the shortest digits that read back to the same value.
  // This first pass also supplies the exponent that picks the notation.
  auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, sci.ptr);
  size_t e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  // 0.0001 has exponent -4 and stays "0.0001", while 0.00001 becomes "1E-05" and 1e15 becomes
  // "1E+15". The limits also keep the fixed form well within buf.
  if (exponent >= -4 && exponent < 15) {
    auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    s.assign(buf, fixed.ptr);
  } else {
    // "1.5e+20" -> "1.5E+20", "1e-07" -> "1E-07": a sign and at least two exponent digits.
    std::string mantissa = s.substr(0, e);
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 2) digits = "0" + digits;
    s = mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
  }
  // Both notations hold at most one point, so 1.5 becomes "1,5" for a culture with a decimal
  // comma.
  for (char& c : s)
    if (c == '.') c = culture.decimalSeparator;
  return s;
}

}  // namespace Quorvik
