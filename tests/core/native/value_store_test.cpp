// The native value store: values enciphered at rest, the asynchronous operations in per-key
// order, the time-out of an unanswered operation with its late answer dropped, and a failed
// enciphering that sends nothing.
#include <chrono>
#include <thread>

#include "core/aes.h"
#include "tests/core/native/native_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::QuorTools;
using Quorvik::Cryptography::AES;

class ValueStoreTest : public NativeTest {
 protected:
  // The base fixture must be up before the scene can load. Clearing the calls afterwards drops
  // those of start-up, so tests that expect an empty list see just their own.
  void SetUp() override {
    NativeTest::SetUp();
    LoadToolsScene();
    tools->ClearCalls();
  }
  // Runs frames until `done` or the limit. Each frame also gives the cipher's worker tasks a
  // millisecond of wall time, as real frames would; the engine clock advances by its fixed step.
  static int FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return limit;
  }
};

// Enciphering the same text twice has to give the same result; otherwise a stored key could not be
// found again, nor compared with a fresh Encrypt as here.
TEST_F(ValueStoreTest, KeysAndValuesRestEnciphered) {
  QuorTools::SetValue("coins", "120");
  EXPECT_EQ(tools->store(), (std::map<std::string, std::string>{{AES::Encrypt("coins"), AES::Encrypt("120")}}));
  EXPECT_EQ(QuorTools::GetValue("coins", "0"), "120");
  EXPECT_EQ(QuorTools::GetValue("missing", "0"), "0") << "the library's plain default does not decipher";
  QuorTools::RemoveValue("coins");
  EXPECT_TRUE(tools->store().empty());
}

TEST_F(ValueStoreTest, AsyncGetAndSet) {
  std::vector<std::string> got;
  bool set_ok = false;
  QuorTools::SetValueAsync("name", "Pip", [&](bool ok) { set_ok = ok; });
  // The set is finished before the gets start, so the first of them has a value to find.
  FramesUntil([&] { return set_ok; });
  EXPECT_EQ(tools->store().at(AES::Encrypt("name")), AES::Encrypt("Pip"));
  QuorTools::GetValueAsync("name", [&](const std::string& v) { got.push_back(v); }, "nobody");
  QuorTools::GetValueAsync("other", [&](const std::string& v) { got.push_back(v); }, "nobody");
  FramesUntil([&] { return got.size() == 2; });
  EXPECT_EQ(got.size(), 2u);
  // The two gets are on different keys, which do not wait for each other, so the answers are
  // searched for without regard to order.
  EXPECT_NE(std::find(got.begin(), got.end(), "Pip"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "nobody"), got.end());
  EXPECT_TRUE(QuorTools::pending_operations.empty());
  EXPECT_TRUE(QuorTools::receivedAsyncValues.empty());
}

TEST_F(ValueStoreTest, OperationsOnOneKeyRunOneAfterAnother) {
  // The delay keeps the first set unanswered for several frames, long enough for a second one sent
  // too early to show up in the calls.
  tools->SetAnswerDelay(0.2);
  const std::string k = AES::Encrypt("k");
  auto sets_of_k = [&] {
    int n = 0;
    // The space after the key ends the match, so a longer enciphered key with the same beginning
    // is not counted. Each comparison adds 1 or 0.
    for (const std::string& c : tools->callsOf("setValueAsync")) n += c.rfind("setValueAsync " + k + " ", 0) == 0;
    return n;
  };
  std::vector<std::string> order;
  QuorTools::SetValueAsync("k", "first", [&](bool ok) {
    order.push_back("first done");
    EXPECT_EQ(sets_of_k(), 1) << "the second set waits for this callback";
  });
  QuorTools::SetValueAsync("k", "second", [&](bool ok) { order.push_back("second done"); });
  QuorTools::SetValueAsync("other", "x", [&](bool ok) { order.push_back("other done"); });
  FramesUntil([&] { return order.size() == 3; });
  // Nothing fixes when the other key's callback comes, so it is removed before the order of the
  // remaining two is checked.
  std::erase(order, "other done");
  EXPECT_EQ(order, (std::vector<std::string>{"first done", "second done"}));
  std::vector<std::string> sets = tools->callsOf("setValueAsync");
  ASSERT_EQ(sets.size(), 3u);
  // Three sets are sent in all. With the second one for "k" in last place, both "k" first and
  // "other" must have gone out before it, in whichever order.
  EXPECT_EQ(sets[2], "setValueAsync " + k + " " + AES::Encrypt("second"))
      << "the other key was sent while the first set waited for its answer";
  EXPECT_EQ(tools->store().at(k), AES::Encrypt("second"));
}

// The get and the set share a key, so they time out in turn: the get after 5 s with its default,
// then the set after another 5 s with false. The queued set is still sent to the library, which
// shows that a timed-out operation gives up its place.
TEST_F(ValueStoreTest, AnUnansweredOperationTimesOutAndHandsTheQueueOn) {
  tools->SetNeverAnswer(true);
  std::vector<std::string> got;
  // Starts as true so that the false from the time-out can be told from a callback that has not
  // come.
  bool second_set = true;
  double start = kiln::Time::realtimeSinceStartupAsDouble();
  double answered_at = 0;
  QuorTools::GetValueAsync("k", [&](const std::string& v) {
    got.push_back(v);
    answered_at = kiln::Time::realtimeSinceStartupAsDouble();
  }, "default");
  QuorTools::SetValueAsync("k", "v", [&](bool ok) { second_set = ok; });
  FramesUntil([&] { return !got.empty(); }, 400);
  EXPECT_EQ(got, (std::vector<std::string>{"default"}));
  // Not before the time-out; the upper bound only catches a wait that never ended (a loaded
  // machine may run the frames late).
  EXPECT_GE(answered_at - start, QuorTools::ASYNC_TIMEOUT - 0.05);
  EXPECT_LT(answered_at - start, QuorTools::ASYNC_TIMEOUT + 3.0);
  EXPECT_EQ(log.Count("did not answer a \"get\" within 5 s"), 1);
  FramesUntil([&] { return !second_set; }, 400);
  EXPECT_FALSE(second_set) << "the queued set ran after the get and timed out too";
  EXPECT_EQ(tools->callsOf("setValueAsync").size(), 1u);
  EXPECT_TRUE(QuorTools::pending_operations.empty());
}

// The first get is given up at 5 s while its answer is due at 6 s. The second get starts at about
// 5 s with a delay of 2 s, so the late answer arrives at 6 s, ahead of its own at 7 s. Matching
// answers by key alone would hand it the wrong one.
TEST_F(ValueStoreTest, ALateAnswerIsDropped) {
  QuorTools::SetValue("k", "old");
  tools->SetAnswerDelay(6);  // later than the time-out
  std::vector<std::string> got;
  QuorTools::GetValueAsync("k", [&](const std::string& v) { got.push_back(v); }, "default");
  FramesUntil([&] { return got.size() == 1; });
  ASSERT_EQ(got, (std::vector<std::string>{"default"}));
  // The next get on the key is answered after the late one; it must get its own answer.
  QuorTools::SetValue("k", "new");
  tools->SetAnswerDelay(2);
  QuorTools::GetValueAsync("k", [&](const std::string& v) { got.push_back(v); }, "default");
  FramesUntil([&] { return got.size() == 2; });
  EXPECT_EQ(got, (std::vector<std::string>{"default", "new"}));
  EXPECT_TRUE(QuorTools::receivedAsyncValues.empty());
  // The note that an answer is still owed must go once that answer has come and been dropped, or
  // it could swallow a later one.
  EXPECT_TRUE(QuorTools::late_answers.empty());
}

TEST_F(ValueStoreTest, AFailedEncipheringSendsNothing) {
  // Replaces the cipher for the asynchronous calls with one that throws, which must end in the
  // callbacks and not in the caller.
  QuorTools::encipher_for_tests = [](const std::string&) -> std::string { throw std::runtime_error("cipher down"); };
  std::vector<std::string> got;
  std::vector<bool> sets;
  QuorTools::SetValueAsync("k", "v", [&](bool ok) { sets.push_back(ok); });
  QuorTools::GetValueAsync("k", [&](const std::string& v) { got.push_back(v); }, "default");
  // A limit of 30 frames, against the usual 600, because a failed cipher has to be reported
  // without waiting for the time-out. Waiting for the get covers the set too, as it is ahead in
  // the same key's queue.
  FramesUntil([&] { return !got.empty(); }, 30);
  EXPECT_EQ(sets, (std::vector<bool>{false}));
  EXPECT_EQ(got, (std::vector<std::string>{"default"}));
  EXPECT_TRUE(tools->calls().empty()) << "neither \"\" as a key nor as a value reaches the library";
  EXPECT_TRUE(tools->store().empty());
  EXPECT_TRUE(QuorTools::pending_operations.empty());
  // Once the cipher works again the key's queue is free.
  QuorTools::encipher_for_tests = nullptr;
  QuorTools::SetValueAsync("k", "v", [&](bool ok) { sets.push_back(ok); });
  FramesUntil([&] { return sets.size() == 2; });
  EXPECT_EQ(sets, (std::vector<bool>{false, true}));
}

// With the services reset there is no facade to run the operations over frames, so the callbacks
// are called before each function returns, and no frame is run here. A call without a callback
// must pass quietly.
TEST_F(ValueStoreTest, WithoutTheFacadeTheCallbackGetsTheDefaultAtOnce) {
  Quorvik::KitServices::ResetAllForTests();
  std::string got;
  bool set = true;
  QuorTools::GetValueAsync("k", [&](const std::string& v) { got = v; }, "default");
  QuorTools::SetValueAsync("k", "v", [&](bool ok) { set = ok; });
  QuorTools::SetValueAsync("k", "v");  // no callback
  EXPECT_EQ(got, "default");
  EXPECT_FALSE(set);
}

// The exception is caught and logged, and the key is still handed on. Otherwise the second set
// would wait forever behind the first.
TEST_F(ValueStoreTest, AThrowingCallbackDoesNotBlockItsKey) {
  bool second = false;
  QuorTools::SetValueAsync("k", "a", [](bool) { throw std::runtime_error("game bug"); });
  QuorTools::SetValueAsync("k", "b", [&](bool ok) { second = ok; });
  FramesUntil([&] { return second; });
  EXPECT_TRUE(second);
  EXPECT_EQ(log.Count("the callback failed: game bug"), 1);
}

}  // namespace
}  // namespace QuorvikTest
