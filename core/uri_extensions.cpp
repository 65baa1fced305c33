/*
 * Scans path and query text once for key and value pairs and collects them in a map.
 * ParseQueryString joins the URI's two parts and leaves the work to ParseQueryText, so a pair
 * introduced by "&" inside the path counts too.
 */
#include "core/uri_extensions.h"

namespace Quorvik::DeepLinking {
namespace {

bool IsWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::optional<std::map<std::string, std::string>> UriExtensions::ParseQueryString(const Uri& uri, std::string* duplicate) {
  return ParseQueryText(uri.path_and_query(), duplicate);
}

std::optional<std::map<std::string, std::string>> UriExtensions::ParseQueryText(const std::string& s, std::string* duplicate) {
  std::map<std::string, std::string> pairs;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    if (s[i] != '?' && s[i] != '&') {
      ++i;
      continue;
    }
    // A match can only start here; when it fails the search goes on at the next character.
    size_t key_start = i + 1, k = key_start;
    if (k < n && IsWord(s[k])) {
      ++k;
      while (k < n && (IsWord(s[k]) || s[k] == '.')) ++k;
      if (k < n && s[k] == '=') {
        size_t value_start = k + 1, v = value_start;
        while (v < n && s[v] != '?' && s[v] != '&') ++v;
        if (v > value_start) {
          std::string key = s.substr(key_start, k - key_start);
          // emplace keeps the first value and reports false for a key already there, which ends
          // the whole parse.
          if (!pairs.emplace(key, s.substr(value_start, v - value_start)).second) {
            if (duplicate) *duplicate = key;
            return std::nullopt;
          }
          // Goes on at the delimiter itself, not past it: in "?a=1&b=2" the "&" that ends the
          // value 1 also opens the pair b.
          i = v;
          continue;
        }
      }
    }
    ++i;
  }
  return pairs;
}

}  // namespace Quorvik::DeepLinking
