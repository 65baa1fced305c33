/*
 * Follows a log message from the Debug calls to the registered hooks and the log file. Hooks are
 * added by id, run on the thread that logs, and stay until removed, so each case removes its own
 * before the locals they capture go away. Echo, log file and stack settings are shared by the
 * process too, and cases that change them set them again before they end. The later part checks
 * which kinds of message carry a stack text and how it starts.
 */
#include "engine/platform/debug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/tasks.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace kiln {
namespace {

TEST(Debug, HookSeesMessagesFromAWorkerThreadUntilRemoved) {
  Debug::SetEcho(false);
  // The hook runs on the worker while this thread owns the vector, so both sides take the lock.
  std::mutex mutex;
  std::vector<std::pair<LogType, std::string>> seen;
  std::thread::id hookThread;
  int id = Debug::AddLogHook([&](LogType type, const std::string& text) {
    std::lock_guard lock(mutex);
    seen.emplace_back(type, text);
    hookThread = std::this_thread::get_id();
  });

  std::thread::id workerThread;
  // Wait returns only after the task has logged, so the checks below can't run ahead of the hook.
  Tasks::Run([&] {
    workerThread = std::this_thread::get_id();
    Debug::LogWarning("from a worker");
  })->Wait();
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, LogType::Warning);
    EXPECT_EQ(seen[0].second, "from a worker");
    EXPECT_EQ(hookThread, workerThread);  // hooks run on the logging thread
  }

  Debug::RemoveLogHook(id);
  Tasks::Run([] { Debug::LogError("after removal"); })->Wait();
  Debug::Log("after removal");
  EXPECT_EQ(seen.size(), 1u);
  Debug::SetEcho(true);
}

TEST(Debug, HookThatLogsOrRemovesItselfDoesNotDeadlock) {
  test::LogCapture outer;
  int calls = 0;
  int id = 0;
  // The id is captured by reference because its value is known only once AddLogHook has returned,
  // which is before the first message is logged.
  id = Debug::AddLogHook([&](LogType, const std::string& text) {
    ++calls;
    Debug::Log("nested: " + text);  // written out, not handed to hooks again
    Debug::RemoveLogHook(id);
  });
  Debug::Log("first");
  Debug::Log("second");
  // The hook removed itself during the first message, so the second no longer reaches it.
  EXPECT_EQ(calls, 1);
  auto lines = outer.lines();
  ASSERT_EQ(lines.size(), 2u);  // the nested line is not seen by hooks
  EXPECT_EQ(lines[0].second, "first");
  EXPECT_EQ(lines[1].second, "second");
}

TEST(Debug, ConcurrentLoggingReachesHooksAndTheFileWhole) {
  test::TempDir dir;
  Debug::SetLogFile(dir / "logs/game.log");
  std::atomic<int> count{0};
  {
    test::LogCapture quiet;
    int id = Debug::AddLogHook([&](LogType, const std::string&) { ++count; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([t] {
        for (int i = 0; i < 100; ++i) Debug::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
      });
    for (auto& th : threads) th.join();
    Debug::RemoveLogHook(id);
  }
  Debug::SetLogFile("");
  // Eight threads log 100 lines each.
  EXPECT_EQ(count.load(), 800);

  std::string text;
  ASSERT_TRUE(ReadFile(dir / "logs/game.log", text));
  // pos has to step past each newline found, or the search would return the same one forever.
  size_t lines = 0, pos = 0;
  while ((pos = text.find('\n', pos)) != std::string::npos) ++lines, ++pos;
  EXPECT_EQ(lines, 800u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(text.rfind("[info] thread ", 0), 0u);
}

TEST(Debug, Prefixes) {
  EXPECT_STREQ(Debug::Prefix(LogType::Log), "[info] ");
  EXPECT_STREQ(Debug::Prefix(LogType::Warning), "[warning] ");
  EXPECT_STREQ(Debug::Prefix(LogType::Error), "[error] ");
}

}  // namespace
}  // namespace kiln

namespace kiln {

// Outside the unnamed namespace, so that its name is in the stack text.
void LogErrorForStackTest() { Debug::LogError("broken"); }

namespace {

// The five kinds reach the hooks with their prefixes; errors, asserts and exceptions carry the
// calls that led to them, the others none unless switched on.
TEST(Debug, FiveKindsAndTheirStackTexts) {
  EXPECT_STREQ(Debug::Prefix(LogType::Assert), "[assert] ");
  EXPECT_STREQ(Debug::Prefix(LogType::Exception), "[exception] ");
  struct Line {
    LogType type;
    std::string message, stack;
  };
  std::vector<Line> lines;
  int plain = 0;
  int id = Debug::AddLogHookWithStack([&](LogType t, const std::string& m, const std::string& s) { lines.push_back({t, m, s}); });
  int old = Debug::AddLogHook([&](LogType, const std::string&) { ++plain; });  // the two-argument hooks still work
  Debug::SetEcho(false);
  Debug::Log("hello");
  Debug::LogWarning("careful");
  LogErrorForStackTest();
  // A condition that holds logs nothing, so the seven calls from hello to traced give six lines.
  EXPECT_TRUE(Debug::Assert(true, "holds"));
  EXPECT_FALSE(Debug::Assert(false, "x > 0"));
  Debug::LogException(std::runtime_error("disk full"));
  // Plain messages carry a stack only between these two calls: the first line, hello, has none and
  // the last, traced, has one.
  Debug::SetStackTraceEnabled(LogType::Log, true);
  Debug::Log("traced");
  Debug::SetStackTraceEnabled(LogType::Log, false);
  Debug::SetEcho(true);
  Debug::RemoveLogHook(id);
  Debug::RemoveLogHook(old);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(plain, 6);
  // Expected kinds in the order of the calls above; stacked runs parallel to it by index.
  const LogType kinds[] = {LogType::Log, LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception, LogType::Log};
  const bool stacked[] = {false, false, true, true, true, true};
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].message);
    EXPECT_EQ(lines[i].type, kinds[i]);
    EXPECT_EQ(!lines[i].stack.empty(), stacked[i]);
    if (stacked[i]) {
      EXPECT_EQ(lines[i].stack.rfind("  at ", 0), 0u);
      EXPECT_EQ(lines[i].stack.find("kiln::Debug::"), std::string::npos);  // the log's own frames are left out
    }
  }
  EXPECT_EQ(lines[3].message, "Assertion failed: x > 0");
  // An exception's message is its type name followed by the text from what().
  EXPECT_EQ(lines[4].message, "std::runtime_error: disk full");
  // Entry 2 is the error; its topmost frame must be the function that called LogError.
  EXPECT_EQ(lines[2].stack.rfind("  at kiln::LogErrorForStackTest()", 0), 0u) << lines[2].stack;
}

}  // namespace
}  // namespace kiln
