#pragma once
// The kit's value cipher, Quorvik.Cryptography.AES: the native value store keeps keys and values
// enciphered with it. Key: PBKDF2-HMAC-SHA1 (1000 iterations, 32 bytes) over the password and
// salt; AES-256-CBC with PKCS#7 padding; the enciphered text is the standard Base64 of the
// ciphertext, with no header and no stored vector, so the same text always gives the same
// enciphered text and keys can be looked up enciphered.
//
// The default password, salt and initialisation vector come from the build configuration
// (cmake/cipher.cmake); they must be the values the stored data was written with. They are
// never logged, and no error message contains them or the texts being enciphered.
#include <stdexcept>
#include <string>

namespace Quorvik::Cryptography {

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AES {
 public:
  static constexpr int KEY_ITERATIONS = 1000;
  static constexpr int KEY_BYTES = 32;

  // Base64 of EncryptToBytes(plainText) with the default settings. Throws CipherError.
  static std::string Encrypt(const std::string& plainText);
  // The ciphertext of the bytes of `data`; an empty password, salt or vector takes the default.
  // The vector must be 16 bytes. Throws CipherError.
  static std::string EncryptToBytes(const std::string& data, const std::string& password = "",
                                    const std::string& salt = "", const std::string& initialVector = "");
  // Spaces become "+" (a "+" that went through URL decoding), then Base64 decoding and
  // Decrypt(bytes); trailing U+0000 characters are removed. Throws CipherError.
  static std::string Decrypt(const std::string& cipherText);
  static std::string Decrypt(const std::string& bytes, const std::string& password, const std::string& salt,
                             const std::string& initialVector);

  // Standard Base64 with "=" padding; Base64Decode throws CipherError on a malformed text.
  static std::string Base64Encode(const std::string& bytes);
  static std::string Base64Decode(const std::string& text);

  // True when the build took the placeholder settings (tests, desktop builds).
  static bool UsingPlaceholderSettings();
};

}  // namespace Quorvik::Cryptography
