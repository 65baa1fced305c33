#pragma once
// The console password check: the SHA-512 digest of the typed line, as 128 lowercase hex
// digits, compared with the digest the build configuration supplies. Neither the line nor the
// digest is ever logged.
#include <string>

namespace Quorvik {

// SHA-512 of the UTF-8 bytes of `line`, two lowercase hex digits per byte.
std::string PasswordDigest(const std::string& line);

struct ConsoleKey {
  // The expected digest: the build's value unless a test replaced it. Empty: no unlock.
  static const std::string& Get();
  static void SetForTests(const std::string& digest);
  static void ResetForTests();
  // True only when a key is set and the digest of `line` equals it.
  static bool Matches(const std::string& line);
};

}  // namespace Quorvik
