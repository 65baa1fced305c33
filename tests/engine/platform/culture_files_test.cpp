/*
 * Covers culture-aware number parsing and formatting, path joining, and the file writes and links
 * that replace their target whole. The culture cases run from explicit cultures to the current
 * one, which is process-wide and therefore set back to invariant at the end. The file cases work
 * in a temporary folder, reading content back after each replacement and counting folder entries
 * to show that no helper files remain.
 */
#include <gtest/gtest.h>

#include "engine/platform/culture.h"
#include "engine/platform/files.h"
#include "temp_dir.h"

namespace kiln {
namespace {

TEST(Culture, ParsesNumbersTheWayTheCultureWritesThem) {
  // The refused rows mark the limits: a group separator needs a digit before it, an exponent needs
  // digits after it, trailing letters spoil the whole text, and 1e999 is too large for a double.
  struct Case {
    const char* culture;
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"", "1.5", true, 1.5},
      {"", " -12,345.25 ", true, -12345.25},
      {"", "2e3", true, 2000},
      {"", "1,5", true, 15},  // ',' groups digits in the invariant culture
      {"", "", false, 0},
      {"", "abc", false, 0},
      {"", "1.5x", false, 0},
      {"", ",5", false, 0},
      {"", "1e", false, 0},
      {"", "1e999", false, 0},
      {"de-DE", "1,5", true, 1.5},
      {"de-DE", "1.234,5", true, 1234.5},
      {"fr-FR", "1 234,5", true, 1234.5},
      {"en-US", "1,234.5", true, 1234.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " '" + c.text + "'");
    double value = -1;
    EXPECT_EQ(Culture::TryParseDouble(c.text, value, Culture::Named(c.culture)), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
  int i = 0;
  // The dot groups digits in de-DE, so this reads as one thousand; the invariant culture below
  // takes a dot as the decimal point and refuses the fraction.
  EXPECT_TRUE(Culture::TryParseInt("1.000", i, Culture::Named("de-DE")));
  EXPECT_EQ(i, 1000);
  EXPECT_FALSE(Culture::TryParseInt("1.5", i, Culture::Invariant()));
  // Larger than a 32-bit int can hold, so it is refused instead of being wrapped or clamped.
  EXPECT_FALSE(Culture::TryParseInt("99999999999", i, Culture::Invariant()));
}

TEST(Culture, CurrentIsInvariantUntilSetAndReferencesStayValid) {
  const CultureInfo& before = Culture::Current();
  EXPECT_EQ(before.decimalSeparator, '.');
  Culture::SetCurrent(Culture::Named("de-DE"));
  EXPECT_EQ(Culture::Current().decimalSeparator, ',');
  EXPECT_EQ(before.decimalSeparator, '.');  // still readable
  // 3.26 is rounded to one decimal, 3.3, and written with the current culture's comma.
  EXPECT_EQ(Culture::Format(3.26, 1), "3,3");
  double v = 0;
  EXPECT_TRUE(Culture::TryParseDouble("0,25", v));
  EXPECT_DOUBLE_EQ(v, 0.25);
  // Later tests in the same process rely on the invariant culture being current.
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Culture::Format(3.5, 2), "3.50");
}

TEST(Files, JoinAndParentPaths) {
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
  EXPECT_EQ(JoinPath("a/", "b"), "a/b");
  EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  EXPECT_EQ(JoinPath("a", ""), "a");
  EXPECT_EQ(ParentPath("a/b/c.txt"), "a/b");
  EXPECT_EQ(ParentPath("c.txt"), "");
  // The root keeps its slash, since an empty parent already stands for a bare file name.
  EXPECT_EQ(ParentPath("/c.txt"), "/");
  EXPECT_EQ(ParentPath(""), "");
}

TEST(Files, AtomicWriteCreatesFoldersAndReplacesWhole) {
  test::TempDir dir;
  std::string path = dir / "x/y/z.bin";
  // The explicit length keeps the zero byte; built from the literal alone, the string would end
  // after the first letter.
  std::string data("a\0b", 3);
  ASSERT_TRUE(WriteFileAtomic(path, data));
  std::string read;
  ASSERT_TRUE(ReadFile(path, read));
  EXPECT_EQ(read, data);
  ASSERT_TRUE(WriteFileAtomic(path, "new"));
  ASSERT_TRUE(ReadFile(path, read));
  EXPECT_EQ(read, "new");
  // No temporary files are left behind.
  int entries = 0;
  // Counts one for each entry whatever its kind, as the second term is always zero.
  for (auto& e : std::filesystem::directory_iterator(dir / "x/y")) entries += 1 + 0 * e.is_regular_file();
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(ReadFile(dir / "missing", read));
  // The parent here is a regular file, so no folder can be created in its place and the write must
  // report failure.
  EXPECT_FALSE(WriteFileAtomic(path + "/under-a-file", "x"));
}

// A linked name holds the file's bytes, replaces an old file of that name whole, and keeps them
// when the first name is later replaced; nothing is linked from a missing file.
TEST(Files, ALinkedNameKeepsTheBytesWhenTheFileIsReplaced) {
  test::TempDir dir;
  std::string path = dir / "prefs.json", backup = dir / "prefs.json.bak";
  ASSERT_TRUE(WriteFileAtomic(backup, "older"));
  ASSERT_TRUE(WriteFileAtomic(path, "saved", false));
  ASSERT_TRUE(LinkFileAtomic(path, backup));
  SyncFolder(dir.path());
  std::string read;
  ASSERT_TRUE(ReadFile(backup, read));
  EXPECT_EQ(read, "saved");
  ASSERT_TRUE(WriteFileAtomic(path, "damaged"));
  ASSERT_TRUE(ReadFile(backup, read));
  EXPECT_EQ(read, "saved") << "the replaced file's bytes live on under the second name";
  ASSERT_TRUE(LinkFileAtomic(backup, backup)) << "already that file";
  // A failed link must leave the existing backup as it was, which the next read confirms.
  EXPECT_FALSE(LinkFileAtomic(dir / "missing", backup));
  ASSERT_TRUE(ReadFile(backup, read));
  EXPECT_EQ(read, "saved");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += 1 + 0 * e.is_regular_file();
  EXPECT_EQ(entries, 2) << "no temporary names are left behind";
}

}  // namespace
}  // namespace kiln
