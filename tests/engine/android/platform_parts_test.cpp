// Engine parts the native layer stands on: named messages to a scene object on the main thread,
// thread-safe handler lists, and the memory figures.
#include <atomic>
#include <thread>

#include "engine/android/named_messages.h"
#include "engine/core/game_object.h"
#include "engine/platform/handler_list.h"
#include "engine/platform/memory_info.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/android/android_fixture.h"

namespace kiln::test_messages {

class Receiver : public Behaviour, public MessageReceiver {
  KILN_COMPONENT(Receiver, Behaviour)

 public:
  bool ReceiveMessage(const std::string& method, const std::string& text) override {
    // False makes the sender log that the object has no receiver for this method.
    if (method != "OnNews") return false;
    got.push_back(text);
    // Sticky: a single delivery off the main thread leaves it false.
    on_main = on_main && MainThread::IsMainThread();
    return true;
  }
  std::vector<std::string> got;
  bool on_main = true;
};

}  // namespace kiln::test_messages

KILN_REGISTER(kiln::test_messages::Receiver)

namespace kiln::android::test {
namespace {

using kiln::test_messages::Receiver;

TEST_F(AndroidTest, NamedMessagesReachTheObjectOnTheMainThread) {
  SceneManager::LoadSceneFromJson({{"objects", Json::array({{{"name", "Listener"}, {"components", Json::array({{{"type", "Receiver"}}})}}})}}, "s");
  Receiver* r = GameObject::Find("Listener")->GetComponent<Receiver>();
  // Two good messages, one with a method the receiver refuses and one to an object that does not
  // exist. The last two must end as log lines and not disturb the first two.
  std::thread library([] {
    NamedMessages::Send("Listener", "OnNews", "one");
    NamedMessages::Send("Listener", "OnNews", "two");
    NamedMessages::Send("Listener", "OnOther", "x");
    NamedMessages::Send("Nobody", "OnNews", "y");
  });
  library.join();
  EXPECT_TRUE(r->got.empty()) << "nothing is delivered off the main thread";
  Frames(1);
  EXPECT_EQ(r->got, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(r->on_main);
  EXPECT_EQ(log.Count("has no receiver of \"OnOther\""), 1);
  EXPECT_EQ(log.Count("no active object \"Nobody\""), 1);
  GameObject::Find("Listener")->SetActive(false);
  EXPECT_FALSE(NamedMessages::Deliver("Listener", "OnNews", "z"));  // inactive objects are not found
}

TEST_F(AndroidTest, HandlerListsTakeSubscribersFromManyThreads) {
  HandlerList<int> list;
  std::atomic<int> sum{0};
  std::vector<std::thread> threads;
  // Sized up front so that threads write without a lock: thread t fills slots t * 8 to t * 8 + 7,
  // thread 2 for example 16 to 23.
  std::vector<int> ids(64);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 8; ++i) ids[t * 8 + i] = list.Add([&sum](int v) { sum += v; });
      // Raises while other threads are still adding. The value 0 leaves sum untouched, so the
      // later raise of 1 gives exactly 64.
      list.Raise(0);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(list.Count(), 64);
  list.Raise(1);
  EXPECT_EQ(sum.load(), 64);
  // The old threads are already joined, and joining them again in the next loop would throw.
  threads.clear();
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Each thread removes the first four of its eight, leaving 32. So ids[0] is gone while
      // ids[7] remains.
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(list.Remove(ids[t * 8 + i]));
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(list.Count(), 32);
  EXPECT_FALSE(list.Remove(ids[0]));
  EXPECT_FALSE(list.Contains(ids[0]));
  EXPECT_TRUE(list.Contains(ids[7]));
}

TEST_F(AndroidTest, HandlerListsRaiseOnTheMainThreadWithThenSubscribers) {
  HandlerList<std::string, int> list;
  std::vector<std::string> heard;
  bool main = true;
  list.Add([&](std::string s, int n) {
    heard.push_back(s + std::to_string(n));
    main = main && MainThread::IsMainThread();
  });
  std::thread worker([&] { list.RaiseOnMainThread("a", 1); });
  worker.join();
  EXPECT_TRUE(heard.empty());
  // The raise was only queued by the worker; draining runs it here, on the main thread.
  MainThread::Drain();
  EXPECT_EQ(heard, (std::vector<std::string>{"a1"}));
  EXPECT_TRUE(main);
  // A handler that removes itself while the event runs still ends this raise; the next one
  // runs without it.
  HandlerList<> once;
  int calls = 0, id = 0;
  // The handler captures id by reference because Add returns the value only after the lambda is
  // made.
  id = once.Add([&] {
    ++calls;
    once.Remove(id);
  });
  // Raise reports whether it had a handler to run: true the first time, false once the list is
  // empty.
  EXPECT_TRUE(once.Raise());
  EXPECT_FALSE(once.Raise());
  EXPECT_EQ(calls, 1);
}

TEST_F(AndroidTest, MemoryFigures) {
  EXPECT_GT(MemoryInfo::usedHeapSizeBytes(), 0);
  EXPECT_GT(MemoryInfo::systemMemorySizeMB(), 0);
}

}  // namespace
}  // namespace kiln::android::test
