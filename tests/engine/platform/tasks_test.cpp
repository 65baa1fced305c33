/*
 * Checks work handed to worker threads and callbacks handed back to the main thread. Tasks::Run
 * returns a shared state through which the caller waits and then reads a result or an error.
 * MainThread::Post queues a callback from any thread, and it runs when the main thread calls
 * Drain; that queue is shared by the tests.
 */
#include "engine/platform/tasks.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>

#include "log_capture.h"

namespace kiln {
namespace {

TEST(Tasks, ResultsOfEveryKind) {
  auto number = Tasks::Run([] { return 6 * 7; });
  auto text = Tasks::Run([] { return std::string("done"); });
  std::atomic<bool> ran{false};
  auto nothing = Tasks::Run([&] { ran = true; });
  EXPECT_EQ(number->Result(), 42);
  EXPECT_EQ(text->Result(), "done");
  nothing->Wait();
  EXPECT_TRUE(ran);
  // Tasks with different result types share the base TaskState, so one loop can check their state.
  for (TaskState* t : std::initializer_list<TaskState*>{number.get(), text.get(), nothing.get()}) {
    EXPECT_TRUE(t->IsCompleted());
    EXPECT_FALSE(t->IsFaulted());
    EXPECT_EQ(t->Error(), "");
  }
  EXPECT_GE(Tasks::WorkerCount(), 2);

  // Move-only work and results.
  auto owned = std::make_unique<int>(5);
  // The lambda owns a unique_ptr and cannot be copied, so this would not compile if Run kept its
  // work in a std::function.
  auto moved = Tasks::Run([owned = std::move(owned)] { return std::make_unique<int>(*owned + 1); });
  moved->Wait();
  EXPECT_FALSE(moved->IsFaulted());
}

TEST(Tasks, ExceptionIsRecordedAndRethrownByResult) {
  auto failing = Tasks::Run([]() -> int { throw std::runtime_error("disk is full"); });
  // An int is no std::exception and has no what(), so a fixed text stands in for the message.
  auto odd = Tasks::Run([] { throw 5; });
  failing->Wait();
  odd->Wait();
  EXPECT_TRUE(failing->IsCompleted());
  EXPECT_TRUE(failing->IsFaulted());
  EXPECT_EQ(failing->Error(), "disk is full");
  EXPECT_THROW(failing->Result(), std::runtime_error);
  EXPECT_TRUE(odd->IsFaulted());
  EXPECT_EQ(odd->Error(), "unknown exception");
}

TEST(Tasks, WaitForGivesUpOnATaskStillRunning) {
  // Holds the worker until the test lets it go, so the first wait is sure to run out.
  std::promise<void> release;
  auto gate = release.get_future().share();
  auto task = Tasks::Run([gate] {
    gate.wait();
    return 1;
  });
  EXPECT_FALSE(task->WaitFor(std::chrono::milliseconds(20)));
  EXPECT_FALSE(task->IsCompleted());
  release.set_value();
  EXPECT_TRUE(task->WaitFor(std::chrono::seconds(10)));
  EXPECT_EQ(task->Result(), 1);
}

TEST(MainThread, PostedCallbacksRunOnlyInDrainInOrder) {
  EXPECT_TRUE(MainThread::IsMainThread());
  // Clears callbacks that earlier tests may have left, since the pending count below must be
  // exactly 3.
  MainThread::Drain();
  std::vector<int> order;
  bool workerIsMain = true;
  Tasks::Run([&] {
    workerIsMain = MainThread::IsMainThread();
    for (int i = 0; i < 3; ++i) MainThread::Post([&order, i] { order.push_back(i); });
  })->Wait();
  EXPECT_FALSE(workerIsMain);
  EXPECT_TRUE(order.empty());  // nothing runs until the loop drains
  EXPECT_EQ(MainThread::PendingCount(), 3u);

  MainThread::Drain();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(MainThread::PendingCount(), 0u);
}

TEST(MainThread, CallbacksPostedDuringDrainWaitForTheNextOne) {
  int runs = 0;
  MainThread::Post([&] {
    ++runs;
    MainThread::Post([&] { ++runs; });
  });
  // The inner callback is posted while this drain runs. Leaving it for the next drain means a
  // callback that keeps posting itself cannot hold up the loop.
  MainThread::Drain();
  EXPECT_EQ(runs, 1);
  MainThread::Drain();
  EXPECT_EQ(runs, 2);
}

TEST(MainThread, ThrowingCallbackIsLoggedAndTheRestStillRun) {
  test::LogCapture log;
  bool after = false;
  MainThread::Post([] { throw std::runtime_error("bad callback"); });
  MainThread::Post([&] { after = true; });
  MainThread::Drain();
  EXPECT_TRUE(after);
  ASSERT_EQ(log.Count(LogType::Error), 1);
  EXPECT_NE(log.lines()[0].second.find("bad callback"), std::string::npos);
}

}  // namespace
}  // namespace kiln
