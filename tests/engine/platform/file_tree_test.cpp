// Folder helpers and random identifiers.
#include "engine/platform/file_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/platform/uuid.h"
#include "tests/support/temp_folder.h"

namespace kiln {
namespace {
namespace fs = std::filesystem;

TEST(FileTreeTest, WalkListsFoldersFirstAndNeverEntersLinks) {
  test::TempFolder tmp("file_tree");
  fs::create_directories(tmp / "a/b");
  std::ofstream(tmp / "a/b/c.txt") << "c";
  // Points at the file system root, so a walk that followed it would list far more than the four
  // entries expected.
  fs::create_directory_symlink("/", tmp / "a/root_link");
  std::vector<TreeEntry> entries;
  std::string error;
  ASSERT_TRUE(WalkPreOrder(tmp.path(), entries, error));
  std::vector<std::string> order;
  // The link mark is tested first, so a link to a folder gets @ even if it also counts as a
  // directory.
  for (const auto& e : entries) order.push_back(fs::path(e.path).lexically_relative(tmp.path()).string() +
                                                (e.link ? "@" : e.directory ? "/" : ""));
  ASSERT_EQ(entries.size(), 4u);  // nothing below the link
  // A name that isn't listed yields order.size(), here 4, so a position below 4 also proves that
  // the entry exists.
  auto at = [&](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  EXPECT_LT(at("a/"), at("a/b/"));
  EXPECT_LT(at("a/b/"), at("a/b/c.txt"));
  EXPECT_LT(at("a/root_link@"), 4);
  EXPECT_FALSE(WalkPreOrder(tmp / "missing", entries, error));
  EXPECT_FALSE(error.empty());
}

TEST(FileTreeTest, CopyDeleteAndTimes) {
  test::TempFolder tmp("file_tree");
  std::ofstream(tmp / "a.txt") << "a";
  // A fixed time in the past, so a copy stamped with the moment of copying can't pass for one that
  // kept its source's time.
  auto when = std::chrono::system_clock::from_time_t(1600000000);
  ASSERT_TRUE(SetModifiedTime(tmp / "a.txt", when));
  std::string error;
  ASSERT_TRUE(CopyOneFile(tmp / "a.txt", tmp / "b.txt", false, error));
  // With false an existing target makes the copy fail; with true, as below, it is overwritten.
  EXPECT_FALSE(CopyOneFile(tmp / "a.txt", tmp / "b.txt", false, error));
  EXPECT_TRUE(CopyOneFile(tmp / "a.txt", tmp / "b.txt", true, error));
  // File times use their own clock and must be converted to system time before the two can be
  // compared, here in whole seconds.
  auto copied = fs::file_time_type::clock::to_sys(fs::last_write_time(tmp / "b.txt"));
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(copied), when);
  std::chrono::system_clock::time_point made;
  ASSERT_TRUE(CreationTime(tmp.path(), made));
  // The folder was made moments ago; the margin allows for small differences between the clocks.
  EXPECT_LE(std::chrono::abs(made - std::chrono::system_clock::now()), std::chrono::minutes(5));
  EXPECT_FALSE(CreationTime(tmp / "missing", made));
  fs::create_directories(tmp / "d/e");
  EXPECT_TRUE(RemoveTree(tmp / "d", error));
  EXPECT_FALSE(fs::exists(tmp / "d"));
}

TEST(UuidTest, VersionFourTextsAreWellFormedAndDistinct) {
  // The third group must start with the version digit 4 and the fourth with 8, 9, a or b, the
  // variant bits.
  std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = NewUuidV4();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so a single repeat would leave fewer than 200.
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace kiln
