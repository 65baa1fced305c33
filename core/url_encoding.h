#pragma once
// Percent-encoding of values placed into a URL query, and its reverse.
#include <string>

namespace Quorvik {

struct UrlEncoding {
  // Every byte except A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex); a space is %20.
  static std::string EncodeQueryValue(const std::string& value);
  // Every %XX (two hex digits, either case) becomes its byte; "+" stays "+"; a "%" not followed
  // by two hex digits stays as it is.
  static std::string Decode(const std::string& text);
};

}  // namespace Quorvik
