// The service tabs: the Ads tab's waiting lines, rows and the guarded "enable ads", the Stats
// lines, the SDK switches steering their log rows, and the General tab's "performance".
#include <gtest/gtest.h>

#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "console_fixture.h"
#include "core/app_config.h"
#include "testertools/confirmation_dialog_popup.h"
#include "testertools/content_ads.h"
#include "testertools/content_general.h"
#include "testertools/content_sdk_debugging.h"
#include "testertools/content_stats.h"
#include "testertools/content_text.h"
#include "testertools/log_entry.h"
#include "testertools/number_format.h"
#include "testertools/sdk_debugging_entry.h"

namespace Quorvik::test {
namespace {

// Sets the title from the id, so id 5 becomes "net5", the text that opens the row titles checked
// below.
class TitledService : public AdService {
 public:
  explicit TitledService(int id) : AdService(id) { title = "net" + std::to_string(id); }
};

// The hub, its ad list and the config keep their state in statics, so they are put back both
// before and after a test; otherwise a state left by one test would decide what the next one sees.
// The reset comes before MakeConsole, so the console starts against a disabled hub and a loading
// config.
class ServiceTabsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    AdServices::state = AdServices::STATE_DISABLED;
    AdServices::unique_ads.clear();
    AppConfig::state = AppConfig::STATE_LOADING;
    dc = MakeConsole();
  }
  void TearDown() override {
    AdServices::state = AdServices::STATE_DISABLED;
    AdServices::unique_ads.clear();
    AppConfig::state = AppConfig::STATE_LOADING;
    ConsoleTest::TearDown();
  }
  DebugConsole* dc = nullptr;
};

// Values are rounded to two decimals and trailing zeros are dropped; the flag says whether a zero
// before the point is kept. 12.349 becomes "12.35", while 1.005 becomes "1", because the nearest
// double lies just below 1.005 and rounds down to 1.00.
TEST_F(ServiceTabsTest, NumberFormats) {
  struct Case {
    double v;
    bool lead;
    const char* text;
  };
  for (const Case& c : {Case{0.25, false, ".25"}, Case{4.5, true, "4.5"}, Case{1.005, true, "1"},
                        Case{12.349, false, "12.35"}, Case{0.5, true, "0.5"}, Case{-0.25, false, "-.25"}})
    EXPECT_EQ(FormatUpToTwoDecimals(c.v, c.lead), c.text) << c.v;
}

TEST_F(ServiceTabsTest, AdsTabWaitsThenListsTheAdsOnce) {
  ContentAds* ads = dc->console->content_ads;
  Unlock(dc);
  dc->console->ShowCustomTab(ads->gameObject());
  PlayerLoop::Frames(1);
  EXPECT_EQ(ads->status, "Loading AppConfig...");
  AppConfig::state = AppConfig::STATE_LOADED;
  AdServices::state = AdServices::STATE_LOADING_CONFIG;
  PlayerLoop::Frames(1);
  EXPECT_EQ(ads->status, "Loading ad services");
  auto service = std::make_shared<TitledService>(5);
  // An ad on the no-fill service gets no row, which is why three unique ads give two rows.
  auto nofill = std::make_shared<TitledService>(AdService::SERVICE_NO_FILL);
  auto ad = std::make_shared<AdData>();
  ad->type = "video";
  ad->SetAdService(service);
  // With 3 attempts allowed and 3 used, 3 - 3 = 0 loads are left, and the row names the next
  // session instead of a time.
  ad->max_attempts = 3;
  ad->attempt = 3;
  auto placeholder = std::make_shared<AdData>();
  placeholder->SetAdService(nofill);
  auto open = std::make_shared<AdData>();
  open->type = "interstitial";
  open->SetAdService(service);
  // This ad keeps its default attempt limit, which the row shows as "unlimited", so the timeout of
  // 4.5 is printed as the next load.
  open->preload_timeout = 4.5;
  AdServices::unique_ads = {ad, placeholder, open};
  AdServices::state = AdServices::STATE_ENABLED;
  PlayerLoop::Frames(1);
  ASSERT_EQ(ads->ad_service_data.size(), 2u);
  EXPECT_EQ(ads->ad_service_data[0]->title,
            "net5, type: video, max load attempts: 3, loads left: 0, next load: next session.");
  EXPECT_EQ(ads->ad_service_data[1]->title,
            "net5, type: interstitial, max load attempts: unlimited, loads left: unlimited, next load: 4.5s.");
  EXPECT_EQ(ads->ad_service_data[1]->button_text, "Empty");
  EXPECT_EQ(ads->consent_age_info, "Age over kids protection limit: False\nConsent to collect data: False");
  // A second frame in the same enabled state must not append the rows again.
  PlayerLoop::Frames(1);
  EXPECT_EQ(ads->ad_service_data.size(), 2u);
}

// The call moves only the disabled state on to loading the config. A hub that is loading, enabled
// or showing an ad keeps its state, so the button cannot interrupt it.
TEST_F(ServiceTabsTest, EnableAdsRestartsOnlyADisabledHub) {
  ContentAds* ads = dc->console->content_ads;
  struct Case {
    int before, after;
  };
  for (const Case& c : {Case{AdServices::STATE_DISABLED, AdServices::STATE_LOADING_CONFIG},
                        Case{AdServices::STATE_LOADING_CONFIG, AdServices::STATE_LOADING_CONFIG},
                        Case{AdServices::STATE_ENABLED, AdServices::STATE_ENABLED},
                        Case{AdServices::STATE_SHOWING_AD, AdServices::STATE_SHOWING_AD}}) {
    AdServices::state = c.before;
    ads->EnableAds();
    EXPECT_EQ(AdServices::state, c.after) << c.before;
  }
}

TEST_F(ServiceTabsTest, StatsLinesWhileTheHubRuns) {
  ContentStats* stats = dc->console->content_stats;
  Unlock(dc);
  dc->console->ShowCustomTab(stats->gameObject());
  // No frame is run between showing the tab and this check. With the hub disabled, the line names
  // the reason instead of a number.
  EXPECT_EQ(stats->text_forced_ads_timeout, "Forced Ads Timeout: AdServices Not Initialized");
  AppConfig::state = AppConfig::STATE_LOADED;
  AdServices::state = AdServices::STATE_ENABLED;
  AdServices::forced_ads_timeout = 0.25;
  // A timeout of zero is shown as "Ready To Show", not as a number.
  AdServices::forced_location_branch_end_timeout = 0;
  PlayerLoop::Frames(1);
  EXPECT_EQ(stats->text_forced_ads_timeout, "Forced Ads Timeout: .25");
  EXPECT_EQ(stats->text_forced_ads_branch_end_timeout, "Forced Ads Branch End Timeout: Ready To Show");
  // While an ad is showing, the lines are not refreshed: the timeout is now 3, but the text still
  // holds .25 from the frame before.
  AdServices::state = AdServices::STATE_SHOWING_AD;
  AdServices::forced_ads_timeout = 3;
  PlayerLoop::Frames(1);
  EXPECT_EQ(stats->text_forced_ads_timeout, "Forced Ads Timeout: .25");
  // This timeout is static and not part of TearDown, so the test puts it back itself.
  AdServices::forced_ads_timeout = 0;
}

TEST_F(ServiceTabsTest, SwitchingAServiceHidesAndShowsItsLogRows) {
  auto service = static_cast<ServiceName>(1);
  dc->console->content_sdk_debugging->AddRow(service);
  auto row = dc->console->content_sdk_debugging->rows().back();
  // The switch may start on or off, so it is brought to off first; the clicks below then have a
  // known meaning.
  if (row->isEnabled) row->OnClick();
  ContentText* sdk = dc->console->content_sdk_debugging_logs;
  sdk->AddLog("x\n", 0, static_cast<int>(service));
  LogEntry* e = LogEntry::instances().back();
  // A log added while its service is off is still created as an entry, but hidden, so that
  // switching the service on can show it later.
  EXPECT_FALSE(e->gameObject()->activeSelf());
  row->OnClick();
  EXPECT_TRUE(e->gameObject()->activeSelf());
  row->OnClick();
  EXPECT_FALSE(e->gameObject()->activeSelf());
}

// Unlock is not called here: the taps open the console and the command is typed while it is
// locked.
TEST_F(ServiceTabsTest, PerformanceWorksOnTheLockedConsoleAndTheSwitchIsSaved) {
  ContentGeneral* general = dc->console->content_general;
  EXPECT_EQ(general->button_text, "Enable Pop Up");
  Taps(TapArea(), 7);
  PlayerLoop::Frames(1);
  TypeLine(dc, "performance");
  ASSERT_NE(general->popUp, nullptr);
  EXPECT_TRUE(general->popUp->activeSelf());
  // The typed command shows the pop-up without turning on the saved switch. The first click then
  // sets the switch and the second clears it and hides the pop-up.
  EXPECT_FALSE(ContentGeneral::PopUpEnabled());
  general->OnClick();
  EXPECT_TRUE(ContentGeneral::PopUpEnabled());
  EXPECT_EQ(general->button_text, "Disable Pop Up");
  general->OnClick();
  EXPECT_FALSE(general->popUp->activeSelf());
  EXPECT_EQ(kiln::PlayerPrefs::GetInt(ContentGeneral::SAVED_DATA_KEY), 0);
}

}  // namespace
}  // namespace Quorvik::test

namespace Quorvik::test {
namespace {

// Each answer has its own action, which runs once and is then dropped. Confirming does not use up
// the cancel action, so the first Cancel after two Confirms still counts and the second does not.
TEST_F(ConsoleTest, ConfirmationDialogRunsEachAnswerOnceAndHides) {
  kiln::GameObject* go = kiln::GameObject::Create("Dialog");
  auto* d = go->AddComponent<ConfirmationDialogPopup>();
  int cancels = 0, confirms = 0;
  d->Present("Delete?", "No", "Yes", [&] { ++cancels; }, [&] { ++confirms; });
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(d->label, "Delete?");
  d->Confirm();
  d->Confirm();
  EXPECT_EQ(confirms, 1);
  EXPECT_FALSE(go->activeSelf());
  d->Cancel();
  d->Cancel();
  EXPECT_EQ(cancels, 1);
  d->Present("Again?", "No", "Yes", nullptr, nullptr);
  d->Cancel();  // no action: only hides
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace Quorvik::test
