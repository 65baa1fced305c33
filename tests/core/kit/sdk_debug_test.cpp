// The logging facade, its queue and the tester tab's switch rows.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "core/sdk_debug.h"
#include "engine/core/game_object.h"
#include "testertools/content_sdk_debugging.h"
#include "testertools/sdk_debugging_entry.h"
#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::ContentSDKDebugging;
using Quorvik::SDKDebug;
using Quorvik::SDKDebugStore;
using Quorvik::ServiceName;

// Follows debug lines from SDKDebug::Log into a shared queue and out again through
// ContentSDKDebugging::TakeOldestLog, and checks the switch that puts a service in test mode. That
// switch is one saved integer per service: a row in the tab writes it and the facade reads it, so
// the fixture starts SavedData before any test runs. Services may register before or after the tab
// exists, and the tests cover both orders.
class SDKDebugTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Quorvik::SavedData::Init();
  }
};

TEST_F(SDKDebugTest, LinesOfOneFrameDrainOldestFirstWithTheirDate) {
  SDKDebug::Log(ServiceName::StatsTracker, "first");
  SDKDebug::Log(ServiceName::DeepLinking, "second");
  ASSERT_EQ(ContentSDKDebugging::logQueue().size(), 2u);
  EXPECT_EQ(ContentSDKDebugging::logQueue().front().message, "second");  // newest at the head

  // The values given here are placeholders; a successful take overwrites the service, the message
  // and the date.
  Quorvik::SDKLog line(ServiceName::QuorAds, "", {});
  ASSERT_TRUE(ContentSDKDebugging::TakeOldestLog(line));
  EXPECT_EQ(line.message, "first");
  EXPECT_EQ(line.service_name, ServiceName::StatsTracker);
  // "yyyy-MM-dd HH:mm:ss.fff" between two line breaks.
  std::string shown = line.DisplayText();
  // "first" and its line break take 6 characters, the date 23 and the closing line break 1, so 30
  // in all.
  ASSERT_EQ(shown.size(), std::string("first\n").size() + 23 + 1);
  // The date begins at index 6. Its offset 4 is the dash after the year and its offset 19 the dot
  // before the milliseconds.
  EXPECT_EQ(shown.substr(6 + 4, 1), "-");
  EXPECT_EQ(shown.substr(6 + 19, 1), ".");
  ASSERT_TRUE(ContentSDKDebugging::TakeOldestLog(line));
  EXPECT_EQ(line.message, "second");
  // Both lines are gone by now, and an empty queue answers false.
  EXPECT_FALSE(ContentSDKDebugging::TakeOldestLog(line));
}

TEST_F(SDKDebugTest, QueueKeepsTheNewestThousandLines) {
  for (int i = 0; i < 1500; ++i) SDKDebug::Log(ServiceName::QuorAds, std::to_string(i));
  auto lines = ContentSDKDebugging::logQueue();
  ASSERT_EQ(lines.size(), SDKDebugStore::MAX_LINES);
  EXPECT_EQ(lines.front().message, "1499");
  EXPECT_EQ(lines.back().message, "500");
}

TEST_F(SDKDebugTest, TestModeIsExactlyTheSavedOne) {
  const std::string key = "SDKDebugging_StatsTracker_enabled";
  EXPECT_EQ(SDKDebug::TestModeKey(ServiceName::StatsTracker), key);
  EXPECT_FALSE(SDKDebug::IsServiceInTestMode(ServiceName::StatsTracker));
  // Only the exact value 1 switches test mode on; 2 and -1 count as off, just like 0.
  for (auto [value, on] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    Quorvik::SavedData::SetInt(key, value);
    EXPECT_EQ(SDKDebug::IsServiceInTestMode(ServiceName::StatsTracker), on) << value;
  }
}

TEST_F(SDKDebugTest, EveryServiceHasItsStoredName) {
  EXPECT_EQ(SDKDebug::NameOf(ServiceName::QuorAds), "QuorAds");
  EXPECT_EQ(SDKDebug::NameOf(ServiceName::QuorTools), "QuorTools");
  EXPECT_EQ(SDKDebug::NameOf(ServiceName::QuorPulse), "QuorPulse");
  EXPECT_EQ(static_cast<int>(ServiceName::QuorPulse), 19);
  // The number 8 belongs to no named service, so the lookup gives an empty name.
  EXPECT_EQ(SDKDebug::NameOf(static_cast<ServiceName>(8)), "");
}

TEST_F(SDKDebugTest, ServicesRegisteredBeforeTheTabGetRowsWhenItIsMade) {
  Quorvik::SavedData::SetInt("SDKDebugging_DeepLinking_enabled", 1);
  SDKDebug::InitDebugService(ServiceName::StatsTracker);
  SDKDebug::InitDebugService(ServiceName::DeepLinking);
  EXPECT_EQ(ContentSDKDebugging::instance(), nullptr);

  auto* tab = kiln::GameObject::Create("SDK Debugging")->AddComponent<ContentSDKDebugging>();
  tab->Init();
  ASSERT_EQ(ContentSDKDebugging::instance(), tab);
  // Both registrations were made while there was no tab; Init turns them into rows in the order
  // they were made.
  ASSERT_EQ(tab->rows().size(), 2u);
  EXPECT_EQ(tab->rows()[0]->textTitle, "StatsTracker");
  EXPECT_EQ(tab->rows()[0]->textButton, "Disabled");
  EXPECT_EQ(tab->rows()[1]->textButton, "Enabled");  // its saved switch

  // Later registrations reach the live tab at once; a second registration is a second row.
  SDKDebug::InitDebugService(ServiceName::StatsTracker);
  EXPECT_EQ(tab->rows().size(), 3u);

  // A second tab removes itself; the first stays the target.
  auto* other = kiln::GameObject::Create("SDK Debugging 2")->AddComponent<ContentSDKDebugging>();
  other->Init();
  EXPECT_EQ(ContentSDKDebugging::instance(), tab);
}

TEST_F(SDKDebugTest, SwitchRowWritesTheKeyTheFacadeReads) {
  auto row = Quorvik::SDKDebuggingEntry::Create(ServiceName::StatsTracker);
  // Start values that the callback must replace, so the checks below also show that it ran.
  int shown_filter = -1;
  bool shown = false;
  row->onFilterChanged = [&](int filter, bool visible) {
    shown_filter = filter;
    shown = visible;
  };
  row->OnClick();
  EXPECT_TRUE(SDKDebug::IsServiceInTestMode(ServiceName::StatsTracker));
  EXPECT_EQ(row->textButton, "Enabled");
  EXPECT_EQ(shown_filter, 6);
  EXPECT_TRUE(shown);
  row->OnClick();
  // Switching off stores a 0 and does not remove the key; the default of -1 would show a missing
  // key.
  EXPECT_EQ(Quorvik::SavedData::GetInt("SDKDebugging_StatsTracker_enabled", -1), 0);
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace QuorvikTest
