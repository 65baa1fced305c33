#pragma once
// Number formatting conventions of the device's culture. Modules that parse or print numbers
// "in the current culture" go through here; the default is the invariant culture.
#include <string>

namespace kiln {

struct CultureInfo {
  std::string name;  // "" for invariant, else like "de-DE"
  char decimalSeparator = '.';
  char groupSeparator = ',';
};

struct Culture {
  // The reference stays valid for the whole run, also after SetCurrent.
  static const CultureInfo& Current();
  static void SetCurrent(CultureInfo culture);
  static CultureInfo Invariant();
  // A few well-known cultures by name ("en-US", "de-DE", "fr-FR", ...); unknown names get the
  // invariant separators under the given name.
  static CultureInfo Named(const std::string& name);

  // Parses a number the way the culture writes it: surrounding spaces, a sign, group
  // separators in the integer part, the decimal separator, an exponent. Whole string or false.
  static bool TryParseDouble(const std::string& text, double& out, const CultureInfo& culture);
  static bool TryParseDouble(const std::string& text, double& out) {
    return TryParseDouble(text, out, Current());
  }
  static bool TryParseInt(const std::string& text, int& out, const CultureInfo& culture);
  static bool TryParseInt(const std::string& text, int& out) { return TryParseInt(text, out, Current()); }

  // Fixed-point text with the culture's decimal separator, no group separators.
  static std::string Format(double value, int decimals, const CultureInfo& culture);
  static std::string Format(double value, int decimals) { return Format(value, decimals, Current()); }
};

}  // namespace kiln
