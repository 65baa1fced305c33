/*
 * Enciphers and deciphers strings with AES-256 in CBC mode, with a key derived from a password and
 * salt, and converts to and from Base64. The byte-level calls meet in Run, which checks the
 * vector, derives the key and drives OpenSSL; the text-level calls wrap them in Base64. An empty
 * password, salt or vector selects the built-in one. Failures are thrown as CipherError, so no
 * partial result is returned.
 */
#include "core/aes.h"

#include <openssl/evp.h>

#include <memory>

#include "cipher_values.h"

namespace Quorvik::Cryptography {

namespace {

// Takes the length from the array type, so zero bytes are kept and no terminator is needed.
template <size_t N>
std::string Text(const unsigned char (&bytes)[N]) {
  return std::string(reinterpret_cast<const char*>(bytes), N);
}

const std::string& DefaultPassword() {
  static const std::string value = Text(BuildValues::kPASSWORD);
  return value;
}
const std::string& DefaultSalt() {  // saltBytes: computed once at first use
  static const std::string value = Text(BuildValues::kSALT);
  return value;
}
const std::string& DefaultVector() {  // initVectorBytes
  static const std::string value = Text(BuildValues::kINITVECTOR);
  return value;
}

struct Key {
  // KEY_BYTES must be the 32 bytes that EVP_aes_256_cbc reads.
  unsigned char bytes[AES::KEY_BYTES];
  // Wipes the key on every way out of Run, exceptions included; OPENSSL_cleanse is not optimised
  // away as a plain memset could be.
  ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

// The same password and salt always give the same key, so both sides must agree on them. The
// iterations run again on each call, as nothing is cached.
void DeriveKey(const std::string& password, const std::string& salt, Key& key) {
  const std::string& p = password.empty() ? DefaultPassword() : password;
  const std::string& s = salt.empty() ? DefaultSalt() : salt;
  if (PKCS5_PBKDF2_HMAC(p.data(), static_cast<int>(p.size()), reinterpret_cast<const unsigned char*>(s.data()),
                        static_cast<int>(s.size()), AES::KEY_ITERATIONS, EVP_sha1(), AES::KEY_BYTES, key.bytes) != 1)
    throw CipherError("AES: key derivation failed");
}

const std::string& Vector(const std::string& initialVector) {
  const std::string& iv = initialVector.empty() ? DefaultVector() : initialVector;
  // OpenSSL takes only a pointer and reads one 16-byte block from it, so a shorter string would be
  // read past its end.
  if (iv.size() != 16) throw CipherError("AES: the initialisation vector must be 16 bytes");
  return iv;
}

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string Run(bool encrypt, const std::string& input, const std::string& password, const std::string& salt,
                const std::string& initialVector) {
  const std::string& iv = Vector(initialVector);
  Key key;
  DeriveKey(password, salt, key);
  Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.bytes,
                                reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1)
    throw CipherError("AES: cipher set-up failed");
  // Padding can add up to one block: 5 bytes encipher to 16, and 16 bytes to 32.
  std::string out(input.size() + 16, '\0');
  int written = 0, last = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                       reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) != 1)
    throw CipherError(encrypt ? "AES: enciphering failed" : "AES: deciphering failed");
  // Writes the last block after what Update produced. When deciphering, this is where the padding
  // is checked and removed, so a wrong key usually fails here too.
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last) != 1)
    throw CipherError(encrypt ? "AES: enciphering failed" : "AES: the enciphered text is damaged (bad padding)");
  // Cuts the buffer to the real length: 16 enciphered bytes holding 5 of text come back as 5.
  out.resize(static_cast<size_t>(written + last));
  return out;
}

}  // namespace

std::string AES::EncryptToBytes(const std::string& data, const std::string& password, const std::string& salt,
                                const std::string& initialVector) {
  return Run(true, data, password, salt, initialVector);
}

std::string AES::Encrypt(const std::string& plainText) { return Base64Encode(EncryptToBytes(plainText)); }

std::string AES::Decrypt(const std::string& bytes, const std::string& password, const std::string& salt,
                         const std::string& initialVector) {
  // Padding makes even an empty text one whole block, so valid input is never empty.
  if (bytes.empty() || bytes.size() % 16 != 0) throw CipherError("AES: the enciphered text is not whole cipher blocks");
  return Run(false, bytes, password, salt, initialVector);
}

std::string AES::Decrypt(const std::string& cipherText) {
  std::string text = cipherText;
  for (char& c : text)
    if (c == ' ') c = '+';
  std::string plain = Decrypt(Base64Decode(text), "", "", "");
  while (!plain.empty() && plain.back() == '\0') plain.pop_back();
  return plain;
}

std::string AES::Base64Encode(const std::string& bytes) {
  // Every 3 bytes, or part of them, become 4 characters, and EVP_EncodeBlock also writes a final
  // zero, hence the extra byte. One input byte needs 5 here and is then cut to 4.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string AES::Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) throw CipherError("AES: not a Base64 text (length)");
  size_t padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      // '=' may stand only in the last two places; the branch below rejects a letter after it, as
      // in "QQ=A".
      if (i + 2 < text.size()) throw CipherError("AES: not a Base64 text (padding)");
      ++padding;
    } else if (!letter || padding > 0) {
      throw CipherError("AES: not a Base64 text");
    }
  }
  std::string out(text.size() / 4 * 3 + 1, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw CipherError("AES: not a Base64 text");
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" returns 3, and taking off the 2 padding
  // characters leaves the single byte 'A'.
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

bool AES::UsingPlaceholderSettings() { return BuildValues::kPlaceholder; }

}  // namespace Quorvik::Cryptography
