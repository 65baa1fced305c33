#include "core/text_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Quorvik {
namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A leading "+" is allowed as well as "-"; from_chars takes only "-".
std::string_view SkipPlus(std::string_view s) {
  // The plus stays when another sign follows: without that test "+-5" would turn into "-5" and be
  // read. A lone "+" stays too, and from_chars then refuses it.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  std::string_view s = SkipPlus(Trim(text));
  if (s.empty()) return std::nullopt;
  T value{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars reports success for "12abc" after reading 12, so the end pointer must be checked as
  // well. A number too large for T comes back as an error code.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

template <class T>
std::optional<T> ParseDecimal(const std::string& text) {
  std::string_view s = SkipPlus(Trim(text));
  if (s.empty()) return std::nullopt;
  T value{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars reads "inf" and "nan" without an error, so they are turned away here.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<int> TextConversion::ToInt(const std::string& text) { return ParseWhole<int>(text); }
std::optional<int64_t> TextConversion::ToInt64(const std::string& text) { return ParseWhole<int64_t>(text); }
std::optional<float> TextConversion::ToFloat(const std::string& text) { return ParseDecimal<float>(text); }
std::optional<double> TextConversion::ToDouble(const std::string& text) { return ParseDecimal<double>(text); }

std::optional<bool> TextConversion::ToBool(const std::string& text) {
  std::string_view s = Trim(text);
  if (EqualsIgnoreCase(s, "true")) return true;
  if (EqualsIgnoreCase(s, "false")) return false;
  return std::nullopt;
}

std::optional<int> TextConversion::ToEnum(const std::string& text, const std::vector<std::pair<std::string, int>>& members) {
  std::string_view s = Trim(text);
  // Names are tried before numbers, so a member named "2" wins over a member whose value is 2. A
  // number counts when some member has it.
  for (const auto& [name, value] : members)
    if (s == name) return value;
  if (std::optional<int> n = ToInt(text))
    for (const auto& [name, value] : members)
      if (value == *n) return value;
  return std::nullopt;
}

std::vector<std::string> TextConversion::Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      // The rest after the last separator is a piece even when empty: "a;" gives "a" and "", and
      // empty text gives one empty piece.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace Quorvik
