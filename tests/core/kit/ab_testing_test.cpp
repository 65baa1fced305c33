// A/B tests: the draw, the country rules, and the assignment kept across runs.
#include <gtest/gtest.h>

#include <deque>

#include "core/ab_testing.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/data/record.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::ABTesting;
using Quorvik::AppConfig;

// Drives the static ABTesting state through its draw, its country rules and its listeners. The
// assignment tests call Init, fill AppConfig with a JSON list of tests, replace the random source
// with fixed numbers and call AssignTest; the first number picks the test, the second the variant.
// Since both classes keep their state in static members, a test that assigns again from scratch
// has to reset them first. Saved data outlives such a reset, which is how the second run gets its
// assignment back.
class ABTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Quorvik::SavedData::Init();  // a first run
  }
  // The configuration's tests, the player's country and the draws to use, in order.
  void Config(const std::string& ab_tests_json, const std::string& country) {
    // The static fields are filled directly, so a test needs no download to have a configuration.
    AppConfig::info.country = country;
    kiln::FromJsonText(ab_tests_json, AppConfig::settings.ab_tests, "test");
    AppConfig::has_data = true;
  }
  void Draws(std::deque<double> draws) {
    // The queue sits behind a shared_ptr so that the lambda can pop from it without being mutable
    // and copies of the function share one sequence. Once it is empty, further draws give 0.0.
    ABTesting::random_unit = [d = std::make_shared<std::deque<double>>(std::move(draws))] {
      double v = d->empty() ? 0.0 : d->front();
      if (!d->empty()) d->pop_front();
      return v;
    };
  }
  static constexpr const char* TWO_TESTS = R"({"tests":[
      {"test_id":1,"percentage":0.3,"variants":[{"variant_id":10,"parameters":"a"}]},
      {"test_id":2,"percentage":0.3,"variants":[{"variant_id":20,"parameters":"b"},{"variant_id":21,"parameters":"c"}]}]})";
};

// The shares 0.3 and 0.3 are summed in list order. A draw of 0.45 is past 0.3 but below 0.6, so
// test 2 is taken, and 0.6 as the variant draw falls in the upper half of its two variants, giving
// 21. A draw of 0.7 is beyond the sum, so no test is assigned and both ids stay 0.
TEST_F(ABTest, SharesAddUpInListOrder) {
  struct Case {
    double draw, variant_draw;
    int state, test, variant;
  };
  for (const Case& c : std::vector<Case>{{0.1, 0.0, 2, 1, 10}, {0.45, 0.6, 2, 2, 21}, {0.7, 0.0, 0, 0, 0}}) {
    SCOPED_TRACE(c.draw);
    ABTesting::ResetForTests();
    ABTesting::Init();
    ASSERT_EQ(ABTesting::state(), ABTesting::STATE_INITIALIZING);
    Config(TWO_TESTS, "DE");
    Draws({c.draw, c.variant_draw});
    ABTesting::AssignTest();
    EXPECT_EQ(ABTesting::state(), c.state);
    EXPECT_EQ(ABTesting::test_id, c.test);
    EXPECT_EQ(ABTesting::variant_id, c.variant);
  }
}

// A test's own country list outranks the global one. With "US" as the global list and a player in
// AT, test 1 is dropped and test 2 stays because it names AT itself; its share then starts at
// zero, so 0.2 hits it. Entries are compared exactly, which is why " AT" after the semicolon does
// not match "AT".
TEST_F(ABTest, CountryRules) {
  struct Case {
    const char* name;
    std::string tests;
    std::string country;
    double draw;
    int test;
  };
  const std::vector<Case> cases = {
      // The skipped test's share does not count: 0.45 is beyond the second test's 0.3.
      {"own list excludes", R"({"tests":[{"test_id":1,"percentage":0.3,"enabled_countries":"DE;FR","variants":[{"variant_id":1}]},
          {"test_id":2,"percentage":0.3,"variants":[{"variant_id":2}]}]})", "AT", 0.45, 0},
      {"own list excludes, draw inside", R"({"tests":[{"test_id":1,"percentage":0.3,"enabled_countries":"DE;FR","variants":[{"variant_id":1}]},
          {"test_id":2,"percentage":0.3,"variants":[{"variant_id":2}]}]})", "AT", 0.2, 2},
      {"global list excludes tests without their own", R"({"enabled_countries":"US","tests":[
          {"test_id":1,"percentage":0.5,"variants":[{"variant_id":1}]},
          {"test_id":2,"percentage":0.5,"enabled_countries":"AT","variants":[{"variant_id":2}]}]})", "AT", 0.2, 2},
      {"ALL", R"({"enabled_countries":"ALL","tests":[{"test_id":3,"percentage":1,"enabled_countries":"ALL","variants":[{"variant_id":1}]}]})", "NZ", 0.9, 3},
      {"case and spaces matter", R"({"tests":[{"test_id":4,"percentage":1,"enabled_countries":"de; AT","variants":[{"variant_id":1}]}]})", "AT", 0.1, 0},
      {"a test without variants is skipped", R"({"tests":[{"test_id":5,"percentage":0.5,"variants":[]},
          {"test_id":6,"percentage":0.5,"variants":[{"variant_id":1}]}]})", "DE", 0.3, 6},
      {"no tests", R"({"tests":[]})", "DE", 0.1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ABTesting::ResetForTests();
    // The tests and country lists of the previous case live in static fields as well, so they are
    // cleared along with the assignment.
    AppConfig::ResetForTests();
    ABTesting::Init();
    Config(c.tests, c.country);
    Draws({c.draw, 0.0});
    ABTesting::AssignTest();
    EXPECT_EQ(ABTesting::test_id, c.test);
    EXPECT_EQ(ABTesting::state(), c.test ? ABTesting::STATE_ENABLED : ABTesting::STATE_DISABLED);
  }
}

TEST_F(ABTest, DrawnOnceOnTheFirstRunAndKeptOnTheNext) {
  ABTesting::Init();
  std::vector<int> heard;
  ABTesting::AddStateChangedListener([&](int s) { heard.push_back(s); });
  Config(TWO_TESTS, "DE");
  // 0.45 selects test 2 and 0.9 its second variant, "c". The queue is then empty, so a second draw
  // would read 0.0 and land in test 1, which makes an unwanted reassignment visible.
  Draws({0.45, 0.9});
  ABTesting::AssignTest();
  ABTesting::AssignTest();  // a later configuration never reassigns
  EXPECT_EQ(heard, std::vector<int>{ABTesting::STATE_ENABLED});
  EXPECT_EQ(ABTesting::variant_parameters, "c");

  Restart();
  ASSERT_FALSE(Quorvik::SavedData::first_run);
  // With the static members cleared, the ids expected below can come only from the saved data.
  ABTesting::ResetForTests();
  AppConfig::ResetForTests();
  int second_run_calls = 0;
  ABTesting::AddStateChangedListener([&](int) { ++second_run_calls; });
  ABTesting::Init();
  // Test 9 covers the whole range, so any new draw would show up as 9 and 99.
  Config(R"({"tests":[{"test_id":9,"percentage":1,"variants":[{"variant_id":99}]}]})", "DE");
  ABTesting::AssignTest();
  EXPECT_EQ(ABTesting::state(), ABTesting::STATE_ENABLED);
  EXPECT_EQ(ABTesting::test_id, 2);
  EXPECT_EQ(ABTesting::variant_id, 21);
  EXPECT_EQ(ABTesting::variant_parameters, "c");
  EXPECT_EQ(second_run_calls, 1);
}

TEST_F(ABTest, ListenersMayRemoveThemselvesWhileCalled) {
  int calls = 0, id = 0;
  // The id is captured by reference because it is assigned only after AddStateChangedListener
  // returns; the listener reads it later, when set_state calls it.
  id = ABTesting::AddStateChangedListener([&](int) {
    ++calls;
    ABTesting::RemoveStateChangedListener(id);
  });
  // The two states differ, so the second call is a real change and would raise the count to 2 if
  // the listener were still registered.
  ABTesting::set_state(1);
  ABTesting::set_state(2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace QuorvikTest
