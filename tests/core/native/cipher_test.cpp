// The value cipher: known answers made with the placeholder settings by other tools (PBKDF2 of
// Python's hashlib, AES of the openssl command), round trips, the stored format, and the
// settings coming from the build configuration and never reaching the log.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/aes.h"
#include "core/quor_tools.h"
#include "tests/core/log_capture.h"
#include "tests/core/native/native_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::Cryptography::AES;
using Quorvik::Cryptography::CipherError;

// The placeholder set (cmake/cipher.placeholder.cmake).
const std::string kPassword = "Pl4ceh0lder*Pass&word$For#Tests0nly*Not&The$Real#X";
const std::string kSalt = "Placeholder-Salt%For_Tests^Only(Not*The-Real%Salt_";
// Sixteen characters, one AES block. A vector of another length, such as "short" in
// DamagedTextsFail, makes enciphering throw.
const std::string kVector = "PlaceholderIV016";

// `plain` holds raw bytes, UTF-8 where the text is not ASCII; `enciphered` is the Base64 form that
// gets stored.
struct Vector {
  std::string plain, enciphered;
};
// Even the empty text gives one block of padding: 16 bytes, or 24 Base64 characters. The 21
// characters of "install_referrer_json" need two blocks, or 44 characters.
const std::vector<Vector> kVectors = {
    {"", "T4oYFGl7yO3lLODZ/CRqUw=="},
    {"hello", "D2gBTNhZyypfJGDeC5mRqQ=="},
    {"0123456789abcdef", "O8sIrVUz73TGRCAl0HET7kYzczf4ApJmJZ1NzSNHmDA="},  // a whole block gains a block of padding
    {"K\xC3\xA4se \xE2\x98\x83", "wvDg1hZ2oo5mxdapbJvSfg=="},
    {"install_referrer_json", "wORK2F7+tcNsKLkPwFFH6b9ieUv+qVbQRmxSzWs/qv4="},
};

// Passes the settings explicitly and checks both directions, so these answers hold whichever
// settings the build was configured with.
TEST(CipherTest, KnownAnswersWithThePlaceholderSettings) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(AES::Base64Encode(AES::EncryptToBytes(v.plain, kPassword, kSalt, kVector)), v.enciphered) << v.plain;
    EXPECT_EQ(AES::Decrypt(AES::Base64Decode(v.enciphered), kPassword, kSalt, kVector), v.plain);
  }
  // Settings given explicitly take the place of the defaults.
  EXPECT_EQ(AES::Base64Encode(AES::EncryptToBytes("hello", "another password", "another salt", "0000111122223333")),
            "kfF5LaI1VXzJQFfNdC0IQQ==");
}

TEST(CipherTest, DefaultsComeFromTheBuildConfiguration) {
  // The known answers belong to one set of settings; a build with others would give different
  // text, so the test is skipped and does not fail.
  if (!AES::UsingPlaceholderSettings()) GTEST_SKIP() << "built with the release settings";
  for (const Vector& v : kVectors) {
    EXPECT_EQ(AES::Encrypt(v.plain), v.enciphered) << v.plain;
    EXPECT_EQ(AES::Decrypt(v.enciphered), v.plain);
  }
}

// Reads each file below core/ as text and searches it for the three values. This test names them
// itself, which works because it lies outside that folder.
TEST(CipherTest, TheSourceTreeHoldsNoSettings) {
  // The kit's code takes the values from the generated header; no source file names them.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(KILN_SOURCE_DIR) + "/core")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& secret : {kPassword, kSalt, kVector})
      EXPECT_EQ(text.str().find(secret), std::string::npos) << entry.path();
  }
}

TEST(CipherTest, RoundTrips) {
  // None of these texts ends in a zero character, because Decrypt drops trailing zeros and the
  // round trip would not give them back.
  std::vector<std::string> texts = {"", "a", "key with spaces", std::string(1000, 'x'), "line\nbreak", std::string("\x01\xFF", 2)};
  for (const std::string& t : texts) {
    std::string once = AES::Encrypt(t);
    EXPECT_EQ(AES::Encrypt(t), once) << "the same text always gives the same enciphered text";
    EXPECT_EQ(AES::Decrypt(once), t);
  }
}

TEST(CipherTest, StoredFormatIsBareBase64OfWholeBlocks) {
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
    std::string enciphered = AES::Encrypt(std::string(n, 'q'));
    for (char c : enciphered) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=');
    std::string bytes = AES::Base64Decode(enciphered);
    // Padding always adds 1 to 16 bytes: 15 characters fill 16 bytes, 16 and 17 both take 32, and
    // 100 takes 112.
    EXPECT_EQ(bytes.size(), (n / 16 + 1) * 16) << "no header, no stored vector, PKCS#7 padding";
    // Encoding the decoded bytes again must give the identical string, which rules out line breaks
    // or a different padding style in the stored text.
    EXPECT_EQ(enciphered, AES::Base64Encode(bytes));
  }
  // Base64 itself, against the standard's examples.
  EXPECT_EQ(AES::Base64Encode("foob"), "Zm9vYg==");
  EXPECT_EQ(AES::Base64Encode("fooba"), "Zm9vYmE=");
  EXPECT_EQ(AES::Base64Decode("Zm9vYmFy"), "foobar");
}

TEST(CipherTest, UrlDecodedPlusSignsAndTrailingZeroCharacters) {
  // The "install_referrer_json" answer from the table with each '+' turned into a space, as URL
  // decoding does. Decrypt must read the spaces as plus signs again.
  std::string spaced = "wORK2F7 tcNsKLkPwFFH6b9ieUv qVbQRmxSzWs/qv4=";
  EXPECT_EQ(AES::Base64Decode("wORK2F7+tcNsKLkPwFFH6b9ieUv+qVbQRmxSzWs/qv4=").size(), 32u);
  if (AES::UsingPlaceholderSettings()) {
    EXPECT_EQ(AES::Decrypt(spaced), "install_referrer_json");
    EXPECT_EQ(AES::Decrypt("sXKS8nk1BD2InlEuBF3Hjg=="), "abc") << "\"abc\\0\\0\" comes back without the zeros";
  }
  // The explicit length 6 keeps the zeros in the string; without it the literal would end at "abc"
  // and the test would prove nothing.
  EXPECT_EQ(AES::Decrypt(AES::Encrypt(std::string("abc\0\0\0", 6))), "abc");
}

TEST(CipherTest, DamagedTextsFail) {
  std::string good = AES::Encrypt("value");
  std::string flipped = AES::Base64Decode(good);
  // Changing one enciphered byte scrambles the whole deciphered block, so the damage shows up as
  // invalid padding.
  flipped.back() ^= 0x5a;
  // The entries fail for different reasons: "abc" and "Zm=9" are malformed Base64, while "Zm9v" is
  // well formed but decodes to three bytes, not a whole block. The empty string fails too, since
  // even an empty text enciphers to 16 bytes.
  std::vector<std::string> bad = {"", "abc", "not base64!!", "Zm9v", "====", "Zm=9", AES::Base64Encode(flipped),
                                  AES::Base64Encode(std::string(15, 'x'))};
  for (const std::string& b : bad) EXPECT_THROW(AES::Decrypt(b), CipherError) << b;
  EXPECT_THROW(AES::EncryptToBytes("x", "", "", "short"), CipherError);
  EXPECT_THROW(AES::Decrypt(AES::Base64Decode(good), "wrong password", "", ""), CipherError);
}

// Uses the native fixture because the store needs its temporary folder and the tools scene.
class CipherLogTest : public NativeTest {};

TEST_F(CipherLogTest, SettingsAndPlainTextsNeverReachTheLog) {
  LogCapture all;
  // Every path of the cipher and of the store that uses it, failures included.
  AES::Encrypt("secret plain");
  try {
    AES::Decrypt("broken");
  } catch (const CipherError&) {
  }
  try {
    AES::EncryptToBytes("secret plain", "", "", "bad");
  } catch (const CipherError&) {
  }
  LoadToolsScene();
  Quorvik::QuorTools::SetValue("secret key", "secret plain");
  Quorvik::QuorTools::GetValue("secret key", "d");
  // Makes the store's enciphering fail on demand, so that the error paths of both the direct and
  // the asynchronous save write their log lines.
  Quorvik::QuorTools::encipher_for_tests = [](const std::string&) -> std::string { throw CipherError("AES: enciphering failed"); };
  Quorvik::QuorTools::SetValue("secret key", "secret plain");
  Quorvik::QuorTools::SetValueAsync("secret key", "secret plain", [](bool) {});
  Frames(5);
  // Shows that the failures were really logged; without it the zero counts below would also hold
  // for an empty log.
  EXPECT_GT(all.Count("enciphering failed"), 0);
  for (const std::string& secret : {kPassword, kSalt, kVector, std::string("secret plain"), std::string("secret key")})
    EXPECT_EQ(all.Count(secret), 0) << secret;
}

}  // namespace
}  // namespace QuorvikTest
