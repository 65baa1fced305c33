// ZipUtils: round trips, the refusals of the Extract paths, and hostile archives refused with
// nothing written.
#include "testertools/zip_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/platform/file_tree.h"
#include "engine/platform/files.h"
#include "tests/core/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using Quorvik::Utils::CompressionLevel;
using Quorvik::Utils::ZipUtils;

// Creates the parent folders first because std::ofstream makes none by itself. The stream is a
// temporary, closed at the end of the statement, so the text is on disk when the function returns.
// An existing file is replaced.
void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
std::string Read(const std::string& path) {
  std::string text;
  kiln::ReadFile(path, text);
  return text;
}
// Lists what lies under root as relative paths, folders marked by a closing slash, so two trees
// can be compared with ==. The result is sorted because the iterator's order is unspecified.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> out;
  // A missing root gives the same empty list as an empty folder; without this test the iterator
  // would throw.
  if (!fs::exists(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root))
    out.push_back(fs::path(e.path()).lexically_relative(root).generic_string() + (e.is_directory() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
}
// Reads the entry names through libzip rather than through ZipUtils, so the tests have an
// independent witness of what Zip wrote. An archive that can't be opened gives an empty list.
std::vector<std::string> Names(const std::string& archive) {
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  std::vector<std::string> out;
  if (!z) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out.push_back(zip_get_name(z, i, 0));
  // Closes the archive without writing anything back; the names were copied into out before their
  // memory goes away.
  zip_discard(z);
  std::sort(out.begin(), out.end());
  return out;
}

// Writes an archive by hand, for archives ZipUtils would never make.
struct Builder {
  zip_t* z;
  std::deque<std::string> keep;  // data must live (and stay in place) until close
  explicit Builder(const std::string& path) {
    int code = 0;
    z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  }
  // Returns the new entry's index, which Link needs to set attributes on it.
  zip_int64_t Add(const std::string& name, const std::string& data) {
    keep.push_back(data);
    // The closing 0 tells libzip not to free the buffer: keep owns the bytes, and libzip reads
    // them when the archive is closed.
    zip_source_t* s = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
    return zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
  }
  // A link in a zip is an ordinary entry whose data is the target path and whose Unix mode says
  // link. The mode sits in the upper 16 bits of the attributes: 0xA000 | 0x1FF gives 0xA1FF,
  // stored as 0xA1FF0000.
  void Link(const std::string& name, const std::string& to) {
    zip_int64_t i = Add(name, to);
    zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
  }
  // The archive reaches the disk here, so this must run before a test reads or extracts it, and no
  // Add may follow.
  void Close() { zip_close(z); }
};

// GoogleTest builds a new fixture for each test. The three helpers only form paths; nothing exists
// there until a test writes it.
class ZipUtilsTest : public ::testing::Test {
 protected:
  kiln::test::TempFolder tmp{"zip_utils"};
  std::string src() { return tmp / "src"; }
  std::string out() { return tmp / "out"; }
  std::string zipPath() { return tmp / "a.zip"; }
};

TEST_F(ZipUtilsTest, RoundTripKeepsFilesEmptyFoldersAndTimes) {
  Write(src() + "/saved_data.json", std::string(100000, ' '));
  Write(src() + "/photos/one.png", "png-bytes");
  fs::create_directories(src() + "/empty/inner");
  auto when = std::chrono::system_clock::from_time_t(1700000000);
  // Set after Write, since writing would move the time to now, and before Zip, which has to pick
  // it up.
  kiln::SetModifiedTime(src() + "/photos/one.png", when);
  ASSERT_TRUE(ZipUtils::Zip(src(), zipPath(), CompressionLevel::Optimal, false));
  // A folder with something in it gets no entry of its own: photos/ and empty/ are missing here,
  // and Extract must make them from the longer names for the trees to match.
  EXPECT_EQ(Names(zipPath()), (std::vector<std::string>{"empty/inner/", "photos/one.png", "saved_data.json"}));
  ASSERT_TRUE(ZipUtils::Extract(zipPath(), out()));
  EXPECT_EQ(Tree(out()), Tree(src()));
  EXPECT_EQ(Read(out() + "/photos/one.png"), "png-bytes");
  auto got = fs::file_time_type::clock::to_sys(fs::last_write_time(out() + "/photos/one.png"));
  EXPECT_LE(std::chrono::abs(got - when), std::chrono::seconds(2));  // DOS times hold even seconds
}

TEST_F(ZipUtilsTest, LevelsAndTheBaseFolder) {
  struct Case {
    CompressionLevel level;
    bool base;
    std::vector<std::string> names;
  } cases[] = {
      {CompressionLevel::NoCompression, true, {"src/a.txt", "src/d/b.txt"}},
      {CompressionLevel::Fastest, false, {"a.txt", "d/b.txt"}},
  };
  Write(src() + "/a.txt", "a");
  Write(src() + "/d/b.txt", "b");
  for (const auto& c : cases) {
    // Zip refuses to replace an archive, so the one from the previous pass has to go. On the first
    // pass there is none, which fs::remove accepts.
    fs::remove(zipPath());
    ASSERT_TRUE(ZipUtils::Zip(src(), zipPath(), c.level, c.base));
    EXPECT_EQ(Names(zipPath()), c.names);
  }
  fs::create_directories(tmp / "lonely");
  fs::remove(zipPath());
  ASSERT_TRUE(ZipUtils::Zip(tmp / "lonely", zipPath(), CompressionLevel::Optimal, true));
  EXPECT_EQ(Names(zipPath()), std::vector<std::string>{"lonely/"});
}

TEST_F(ZipUtilsTest, ZipNeverReplacesAnExistingArchiveAndLogs) {
  Write(src() + "/a.txt", "a");
  Write(zipPath(), "keep me");
  QuorvikTest::LogCapture log;
  EXPECT_FALSE(ZipUtils::Zip(src(), zipPath(), CompressionLevel::Optimal, false));
  EXPECT_EQ(Read(zipPath()), "keep me");
  EXPECT_EQ(log.Count("ZipUtils::Zip, Failed zipping folder with message: "), 1);
  EXPECT_FALSE(ZipUtils::Zip(tmp / "missing", tmp / "b.zip", CompressionLevel::Optimal, false));
}

TEST_F(ZipUtilsTest, ExtractStopsAtAFileThatExistsAndKeepsWhatCameBefore) {
  Builder b(zipPath());
  b.Add("first.txt", "1");
  b.Add("taken.txt", "new");
  b.Add("third.txt", "3");
  b.Close();
  Write(out() + "/taken.txt", "old");
  QuorvikTest::LogCapture log;
  EXPECT_FALSE(ZipUtils::Extract(zipPath(), out()));
  EXPECT_EQ(Read(out() + "/first.txt"), "1");
  EXPECT_EQ(Read(out() + "/taken.txt"), "old");
  EXPECT_FALSE(fs::exists(out() + "/third.txt"));
  EXPECT_EQ(log.Count("ZipUtils::Extract, Failed unzipping archive with message: "), 1);
  EXPECT_EQ(log.Count(", Stack: "), 1);
}

TEST_F(ZipUtilsTest, FolderOnlyArchiveAndStreamStaysOpen) {
  Builder b(zipPath());
  zip_dir_add(b.z, "a/b", ZIP_FL_ENC_UTF_8);
  zip_dir_add(b.z, "c", ZIP_FL_ENC_UTF_8);
  b.Close();
  std::string bytes = Read(zipPath());
  std::istringstream stream(bytes);
  QuorvikTest::LogCapture log;
  ASSERT_TRUE(ZipUtils::Extract(stream, out()));
  // The archive lists just a/b/ and c/; the parent a/ is made on the way.
  EXPECT_EQ(Tree(out()), (std::vector<std::string>{"a/", "a/b/", "c/"}));
  // good() is false after reading into the end of the stream, so Extract has to hand the stream
  // back with clear flags as well as at position 0.
  EXPECT_TRUE(stream.good());
  EXPECT_EQ(stream.tellg(), std::streampos(0));
  std::istringstream junk("not an archive");
  EXPECT_FALSE(ZipUtils::Extract(junk, tmp / "junk"));
  EXPECT_EQ(log.Count("Stack"), 0);  // the stream path logs no stack
}

TEST_F(ZipUtilsTest, EntryOperationsCheckTheirArguments) {
  EXPECT_THROW(ZipUtils::ExtractRelativeToDirectory(nullptr, out()), std::invalid_argument);
  EXPECT_THROW(ZipUtils::ExtractToFile(nullptr, out() + "/x", false), std::invalid_argument);
  Builder b(zipPath());
  b.Add("x", "x");
  b.Close();
  auto archive = Quorvik::Utils::ZipArchive::OpenFile(zipPath());
  auto e = ZipUtils::Entry(*archive, 0);
  EXPECT_THROW(ZipUtils::ExtractRelativeToDirectory(&e, ""), std::invalid_argument);
  ZipUtils::ExtractRelativeToDirectory(&e, out());
  EXPECT_THROW(ZipUtils::ExtractRelativeToDirectory(&e, out()), Quorvik::Utils::ZipIOError);
  // The first extraction already left "x" in this file, so it is changed to "old" to let the last
  // check prove a real overwrite.
  Write(out() + "/x", "old");
  ZipUtils::ExtractRelativeToDirectory(&e, out(), true);
  EXPECT_EQ(Read(out() + "/x"), "x");
}

// Every hostile archive is refused with a line, and nothing is written inside or outside the
// destination, which already holds a file that must stay as it is.
TEST_F(ZipUtilsTest, HostileArchivesAreRefusedWithNothingWritten) {
  struct Case {
    const char* name;
    std::function<void(Builder&)> build;
    const char* line;
  };
  // Several cases put a harmless ok.txt before the bad entry. An extractor that wrote while it
  // checked would leave it behind, and the tree comparison would fail. In a/../../escaped.txt the
  // first .. cancels a and the second leaves the destination.
  const Case cases[] = {
      {"parent folder", [](Builder& b) { b.Add("ok.txt", "ok"), b.Add("../escaped.txt", "x"); }, "climbs out"},
      {"deep parent", [](Builder& b) { b.Add("a/../../escaped.txt", "x"); }, "climbs out"},
      {"absolute path", [](Builder& b) { b.Add("ok.txt", "ok"), b.Add("/tmp/escaped.txt", "x"); }, "absolute"},
      {"backslash path", [](Builder& b) { b.Add("..\\escaped.txt", "x"); }, "absolute or unusable"},
      {"link", [](Builder& b) { b.Link("out", "/tmp"), b.Add("out/escaped.txt", "x"); }, "is a link"},
      {"zip bomb", [](Builder& b) { b.Add("ok.txt", "ok"), b.Add("bomb.bin", std::string(16 << 20, '\0')); },
       "compressed beyond"},
      {"many entries",
       [](Builder& b) {
         // The loop runs up to and including MAX_ENTRIES, which gives one folder more than the
         // limit.
         for (int i = 0; i <= ZipUtils::MAX_ENTRIES; ++i) zip_dir_add(b.z, ("d" + std::to_string(i)).c_str(), 0);
       },
       "entries, more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string root = tmp / "case";
    fs::remove_all(root);
    // The target lies two folders below root, so a file that climbs out by one level lands in
    // root/data, where Tree(root) still sees it.
    std::string archive = root + "/in.zip", target = root + "/data/inner";
    // This also creates root, which must exist before Builder puts in.zip there.
    Write(target + "/saved_data.json", "untouched");
    Builder b(archive);
    c.build(b);
    b.Close();
    // Taken after Close, because the archive itself is part of the tree.
    auto before = Tree(root);
    QuorvikTest::LogCapture log;
    EXPECT_FALSE(ZipUtils::Extract(archive, target));
    // Counted before the stream call below, so the one line belongs to the path overload.
    EXPECT_EQ(log.Count(c.line), 1);
    std::string bytes = Read(archive);
    std::istringstream stream(bytes);
    EXPECT_FALSE(ZipUtils::Extract(stream, target));
    EXPECT_EQ(Tree(root), before);
    EXPECT_EQ(Read(target + "/saved_data.json"), "untouched");
    EXPECT_FALSE(fs::exists("/tmp/escaped.txt"));
  }
}

TEST_F(ZipUtilsTest, TruncatedAndDamagedArchivesAreRefused) {
  Write(src() + "/a.bin", std::string(50000, 'a') + "tail");
  Write(src() + "/b.bin", "bbbb");
  ASSERT_TRUE(ZipUtils::Zip(src(), zipPath(), CompressionLevel::Optimal, false));
  std::string whole = Read(zipPath());
  std::string damaged = whole;
  // Inside the first entry's compressed data: the CRC check fails.
  damaged[60] = static_cast<char>(damaged[60] ^ 0x55);
  // A zip's directory and its end record stand at the end of the file. Half a file loses the end
  // record, ten bytes less cuts into it, and the empty string has none. The damaged copy keeps its
  // directory but not its data.
  for (const std::string& bytes : {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 10),
                                   std::string(), damaged}) {
    std::string target = tmp / "t";
    fs::remove_all(target);
    std::istringstream stream(bytes);
    QuorvikTest::LogCapture log;
    EXPECT_FALSE(ZipUtils::Extract(stream, target));
    EXPECT_EQ(log.Count("ZipUtils::Extract, Failed unzipping archive with message: "), 1);
  }
}

}  // namespace
