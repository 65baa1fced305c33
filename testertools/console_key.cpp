/*
 * Holds the expected password digest in one replaceable string and compares typed lines with it,
 * both sides in lowercase hex.
 */
#include "testertools/console_key.h"

#include <openssl/evp.h>

#ifndef QUORVIK_CONSOLE_KEY
#define QUORVIK_CONSOLE_KEY ""
#endif

namespace Quorvik {

namespace {
std::string& key() {
  // A local static is built on first use, so the key is ready even for callers that run during
  // static initialisation.
  static std::string k = QUORVIK_CONSOLE_KEY;
  return k;
}
}  // namespace

std::string PasswordDigest(const std::string& line) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(line.data(), line.size(), md, &len, EVP_sha512(), nullptr) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(hex[md[i] >> 4]);
    out.push_back(hex[md[i] & 15]);
  }
  return out;
}

const std::string& ConsoleKey::Get() { return key(); }
void ConsoleKey::SetForTests(const std::string& digest) { key() = digest; }
void ConsoleKey::ResetForTests() { key() = QUORVIK_CONSOLE_KEY; }

bool ConsoleKey::Matches(const std::string& line) {
  const std::string& k = key();
  // A failed digest comes back as an empty string; requiring a non-empty key keeps it from
  // counting as a match.
  return !k.empty() && PasswordDigest(line) == k;
}

}  // namespace Quorvik
