#pragma once
// Percent-encoding of values placed into a URL query.
#include <string>

namespace Quorvik {

struct UrlEncoding {
  // Every byte except A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex); a space is %20.
  static std::string EncodeQueryValue(const std::string& value);
};

}  // namespace Quorvik
