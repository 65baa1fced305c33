#pragma once
// An absolute URI taken apart: scheme ":" ["//" authority] path ["?" query] ["#" fragment].
// The scheme and host are kept in lower case; path, query and fragment as written (still
// percent-encoded). Text that is not an absolute URI does not parse: no scheme, blanks or
// control characters anywhere, a bad port, or longer than MAX_LENGTH.
#include <optional>
#include <string>

namespace Quorvik {

struct Uri {
  static constexpr size_t MAX_LENGTH = 8192;

  std::string scheme;
  std::string user_info;
  std::string host;
  std::optional<int> port;  // only when the URI names one
  std::string path;
  std::string query;     // with its leading "?"; "" when the URI has none
  std::string fragment;  // with its leading "#"; "" when none

  // Host, with ":" + port when the URI names one.
  std::string authority() const;
  std::string path_and_query() const { return path + query; }

  static std::optional<Uri> Parse(const std::string& text);
};

}  // namespace Quorvik
