// Asynchronous whole-file access: per-path order, results on the main thread, missing files.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include "core/file_wrapper.h"
#include "engine/platform/files.h"
#include "engine/platform/tasks.h"
#include "engine/scene/player_loop.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::FileTaskCode;
using Quorvik::FileWrapper;

// Tests raise `pending` before a request whose callback comes later, and the callback lowers it.
// Callbacks capture locals of the test by reference, so Settle() has to run before the test body
// returns.
class FileWrapperTest : public KitTest {
 protected:
  // Frames until every request has ended and its callback ran.
  void Settle() {
    // Waiting lets the file work finish and the frame runs the callbacks, so both are needed in
    // each turn. The limit of 200 turns makes a lost callback fail the test instead of hanging it.
    for (int i = 0; i < 200 && (FileWrapper::PendingPathCount() > 0 || pending > 0); ++i) {
      FileWrapper::WaitForIdle(1);
      kiln::PlayerLoop::Frame();
    }
    kiln::PlayerLoop::Frame();
  }
  std::string Path(const char* name) const { return data + "/" + name; }
  int pending = 0;
};

TEST_F(FileWrapperTest, WriteThenReadInOneFrameSeesTheText) {
  std::vector<std::string> order;
  ++pending;
  FileWrapper::WriteFileAsync(Path("a.txt"), "hello", [&](FileTaskCode c) {
    EXPECT_TRUE(kiln::MainThread::IsMainThread());
    order.push_back("write " + std::to_string(static_cast<int>(c)));
    --pending;
  });
  ++pending;
  FileWrapper::ReadFileAsync(Path("a.txt"), [&](FileTaskCode c, const std::string& text) {
    order.push_back("read " + std::to_string(static_cast<int>(c)) + " " + text);
    --pending;
  });
  // Even if the file work is already done, the callbacks wait for a frame, and none has run yet.
  EXPECT_TRUE(order.empty());  // never inside the call
  Settle();
  // The read was asked for before the write had ended; it still sees "hello" because requests for
  // one path run in the order they were made.
  EXPECT_EQ(order, (std::vector<std::string>{"write 1", "read 1 hello"}));
}

TEST_F(FileWrapperTest, TenWritesToOnePathLandInOrder) {
  int successes = 0;
  for (int i = 0; i < 10; ++i) {
    ++pending;
    FileWrapper::WriteFileAsync(Path("n.txt"), "text " + std::to_string(i), [&](FileTaskCode c) {
      successes += c == FileTaskCode::Success;
      --pending;
    });
  }
  // It queues behind the ten writes, so the last text "text 9" becomes "text 9+". `pending` is not
  // raised, as nothing would lower it; Settle() covers this request through PendingPathCount().
  FileWrapper::AppendFileAsync(Path("n.txt"), "+", nullptr);  // no callback: still written
  Settle();
  EXPECT_EQ(successes, 10);
  EXPECT_EQ(ReadText(Path("n.txt")), "text 9+");
  EXPECT_EQ(FileWrapper::PendingPathCount(), 0u);
}

TEST_F(FileWrapperTest, MissingFilesAndEmptyPaths) {
  std::vector<std::string> seen;
  FileWrapper::ReadFileAsync("", [&](FileTaskCode c, const std::string& t) { seen.push_back("empty " + std::to_string(static_cast<int>(c))); });
  // An empty path is answered inside the call itself, which is why `pending` was not raised for
  // it.
  EXPECT_EQ(seen, std::vector<std::string>{"empty 2"});  // at once
  ++pending;
  FileWrapper::ReadFileAsync(Path("missing.txt"), [&](FileTaskCode c, const std::string& t) {
    seen.push_back("missing " + std::to_string(static_cast<int>(c)) + " [" + t + "]");
    --pending;
  });
  ++pending;
  FileWrapper::Deserialize(Path("missing.json"), [&](std::optional<kiln::Json> j) {
    seen.push_back(j ? "json" : "none");
    --pending;
  });
  Settle();
  // Reads of two different paths run side by side: their callbacks may come in either order.
  if (seen.size() > 1) std::sort(seen.begin() + 1, seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"empty 2", "missing 2 []", "none"}));
}

TEST_F(FileWrapperTest, OwnerOnlyFilesAreNeverReadableByOthers) {
  // The file exists with mode 0644 before the write, so this covers replacing a file with wider
  // rights, not just creating a new one.
  ASSERT_TRUE(kiln::WriteFileAtomic(Path("secret.json"), "old"));
  ::chmod(Path("secret.json").c_str(), 0644);
  FileWrapper::WriteFileAsync(Path("secret.json"), "{}", nullptr, Quorvik::FileAccess::OwnerOnly);
  Settle();
  struct stat st {};
  ASSERT_EQ(::stat(Path("secret.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  EXPECT_EQ(ReadText(Path("secret.json")), "{}");
}

TEST_F(FileWrapperTest, WriteErrorsComeBackAsError) {
  // A plain file stands where a folder would be needed, so the write fails whatever rights the
  // test runs with.
  ASSERT_TRUE(kiln::WriteFileAtomic(Path("blocker"), "a file, not a folder"));
  // Starts at a value other than Error, so a callback that never came could not pass the check
  // below.
  FileTaskCode code = FileTaskCode::NotCompleted;
  ++pending;
  FileWrapper::WriteFileAsync(Path("blocker/inside.txt"), "x", [&](FileTaskCode c) {
    code = c;
    --pending;
  });
  Settle();
  EXPECT_EQ(code, FileTaskCode::Error);
}

}  // namespace
}  // namespace QuorvikTest
