/*
 * Takes a URI apart from both ends: the scheme is cut from the front, then the fragment and the
 * query from the back, and the authority and path are split from what remains. Each failed check
 * returns none at once, so a half-filled Uri is not handed out.
 */
#include "core/uri.h"

#include "core/text_conversion.h"

namespace Quorvik {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerText(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

}  // namespace

// Leaves user_info out, so this can be shorter than the authority that was parsed.
std::string Uri::authority() const { return port ? host + ":" + std::to_string(*port) : host; }

std::optional<Uri> Uri::Parse(const std::string& text) {
  if (text.empty() || text.size() > MAX_LENGTH) return std::nullopt;
  // The bytes are read as unsigned; as signed char, UTF-8 bytes from 0x80 up would be negative and
  // refused as control characters.
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7f) return std::nullopt;

  Uri uri;
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || !IsAlpha(text[0])) return std::nullopt;
  for (size_t i = 1; i < colon; ++i) {
    char c = text[i];
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  uri.scheme = LowerText(text.substr(0, colon));
  std::string rest = text.substr(colon + 1);

  // The fragment goes first because it may hold a "?": "p#a?b" has the fragment "#a?b" and no
  // query.
  size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    uri.fragment = rest.substr(hash);
    rest.resize(hash);
  }
  size_t question = rest.find('?');
  if (question != std::string::npos) {
    uri.query = rest.substr(question);
    rest.resize(question);
  }
  if (rest.rfind("//", 0) == 0) {
    size_t end = rest.find('/', 2);
    std::string authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    uri.path = end == std::string::npos ? "/" : rest.substr(end);
    // The last "@" divides, so "a@b@h" gives the user info "a@b" and the host "h".
    size_t at = authority.rfind('@');
    if (at != std::string::npos) {
      uri.user_info = authority.substr(0, at);
      authority = authority.substr(at + 1);
    }
    // A port follows the last ":" unless the host is a bracketed address that ends later.
    size_t port_colon = authority.rfind(':');
    size_t bracket = authority.rfind(']');
    // In "[::1]" the last ":" lies before the "]" and belongs to the address; in "[::1]:80" it
    // lies after it and starts the port.
    if (port_colon != std::string::npos && (bracket == std::string::npos || port_colon > bracket)) {
      std::string port_text = authority.substr(port_colon + 1);
      authority.resize(port_colon);
      // An empty port, as in "h:", is accepted and leaves port unset.
      if (!port_text.empty()) {
        // Digits are checked here because ToInt would also take a sign, as in "+80".
        for (char c : port_text)
          if (!IsDigit(c)) return std::nullopt;
        std::optional<int> port = port_text.size() <= 5 ? TextConversion::ToInt(port_text) : std::nullopt;
        if (!port || *port > 65535) return std::nullopt;
        uri.port = port;
      }
    }
    uri.host = LowerText(authority);
  } else {
    uri.path = rest;
  }
  return uri;
}

}  // namespace Quorvik
