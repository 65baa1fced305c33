#pragma once
// The query of a deep link as a map from key to value. Pairs are found in the URI's path and
// query text as written (still percent-encoded) as the pattern "[?&](\w[\w.]*)=([^?&]+)" finds
// them, left to right: a "?" or "&", a key of a word character followed by word characters or
// dots, "=", and a value of one or more characters other than "?" and "&". Pairs with an empty
// value or a key that starts with another character are skipped. Matched by hand in one pass
// (no regular-expression engine, whose backtracking can exhaust the stack on long links).
#include <map>
#include <optional>
#include <string>

#include "core/uri.h"

namespace Quorvik::DeepLinking {

struct UriExtensions {
  // None when the query names a key twice (the whole link is then refused); `duplicate` gets
  // that key.
  static std::optional<std::map<std::string, std::string>> ParseQueryString(const Uri& uri, std::string* duplicate = nullptr);
  static std::optional<std::map<std::string, std::string>> ParseQueryText(const std::string& path_and_query,
                                                                          std::string* duplicate = nullptr);
};

}  // namespace Quorvik::DeepLinking
