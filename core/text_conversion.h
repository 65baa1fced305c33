#pragma once
// Text to typed values, as links and data hand them over: whole numbers and decimals in the
// invariant form (no group separators), booleans "True" / "False" in any case, enumeration
// members by exact name or number, and lists split at a separator. Surrounding blanks are
// ignored. Every conversion answers none for text it cannot read; none ever throws.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorvik {

struct TextConversion {
  static std::optional<int> ToInt(const std::string& text);
  static std::optional<int64_t> ToInt64(const std::string& text);
  // Finite values only; out-of-range text is none.
  static std::optional<float> ToFloat(const std::string& text);
  static std::optional<double> ToDouble(const std::string& text);
  static std::optional<bool> ToBool(const std::string& text);
  // A member's name (exact case) or its number; none for anything else.
  static std::optional<int> ToEnum(const std::string& text, const std::vector<std::pair<std::string, int>>& members);
  // Every piece between separators, empty ones included ("a;;b" is three pieces).
  static std::vector<std::string> Split(const std::string& text, char separator);
};

}  // namespace Quorvik
