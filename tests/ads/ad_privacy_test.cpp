// The privacy flags: saved values at start-up, the configuration's overrides, the rule that a
// child cannot consent, and the privacy-waiting mode.
#include <gtest/gtest.h>

#include "tests/ads/hub_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::SavedData;

class PrivacyTest : public HubTest {};

TEST_F(PrivacyTest, SavedFlagsAndTheOverrides) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> saved;
    const char* settings;
    bool over, consent;
    int age;
    int saved_consent;  // -1: absent
  };
  // Saved keys and configuration settings are combined, and the flags of the run are compared
  // apart from what stays saved. The third case keeps a saved age of 7 while the run uses 1; the
  // last keeps a saved consent of 1 while the run has none, because the age flag is absent.
  const std::vector<Case> cases = {
      {"fresh install", {}, "", false, false, 1, -1},
      {"saved age 7, older player with consent", {{"age_privacy", 7}, {"age_over_kids_protection_limit", 1}, {"gave_consent_to_collect_data", 1}}, "", true, true, 7, 1},
      {"the configuration makes a child of the player",
       {{"age_privacy", 7}, {"age_over_kids_protection_limit", 1}},
       R"("override_privacy_comp":true,"override_age_settings":true)", false, false, 1, -1},
      {"overrides without the master switch do nothing",
       {{"age_over_kids_protection_limit", 2}, {"gave_consent_to_collect_data", 1}},
       R"("override_age_settings":true,"override_data_settings":true)", true, true, 1, 1},
      {"consent withdrawn by the configuration",
       {{"age_over_kids_protection_limit", 1}, {"gave_consent_to_collect_data", 1}},
       R"("override_privacy_comp":true,"override_data_settings":true)", true, false, 1, 1},
      {"a child cannot consent", {{"gave_consent_to_collect_data", 1}}, "", false, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetKit();
    SavedData::Init();
    SavedData::Clear();  // a fresh install for every case
    // The saved values go in after Clear, which would wipe them, and before Load, whose effects
    // are checked straight after.
    for (const auto& [key, value] : c.saved) SavedData::SetInt(key, value);
    Load(Config(c.settings, Place("double_coins", Ad(17, "video"))));
    EXPECT_EQ(AdServices::age_over_kids_protection_limit, c.over);
    EXPECT_EQ(AdServices::consent_to_collect_data, c.consent);
    EXPECT_EQ(AdServices::user_age, c.age);
    // A missing key becomes -1, so that an absent consent can be told from a saved 0.
    EXPECT_EQ(SavedData::HasKey("gave_consent_to_collect_data") ? SavedData::GetInt("gave_consent_to_collect_data") : -1,
              c.saved_consent);  // the setters are closed without the waiting mode: nothing saved
    if (c.saved.size() && std::string(c.saved[0].first) == "age_privacy") EXPECT_EQ(SavedData::GetInt("age_privacy"), 7);
  }
}

TEST_F(PrivacyTest, AnOlderPlayerGetsOnlyNetworksThatAllowIt) {
  SavedData::SetInt("age_over_kids_protection_limit", 1);
  Load(Config("", Place("double_coins", Ad(17, "video") + "," + Ad(7, "video", 0, 0, "m"))));
  EXPECT_EQ(services.count(7), 1u);
  ASSERT_EQ(AdServices::ad_services.size(), 2u);  // 7 allows older players; 17 says nothing
  // Ad 17 comes first in the placement, yet the service of network 7 has to be first in the list.
  EXPECT_EQ(AdServices::ad_services[0]->service_id, 7);
  // The age flag is the one value saved, so the line shows age 1 and data False.
  EXPECT_EQ(log.Count("Initializing AdServices with age over True, age 1, data False"), 1);
}

TEST_F(PrivacyTest, TheWaitingModeHoldsTheConfigurationUntilCollectedAndUnlocked) {
  AdServices::SetUserAge(9);  // closed setters: nothing changes, nothing saved
  EXPECT_EQ(AdServices::user_age, 1);
  EXPECT_FALSE(SavedData::HasKey("age_privacy"));

  // This call opens the setters, which did nothing above, and holds the loaded configuration back.
  AdServices::WaitForPrivacySettings(true);
  EXPECT_EQ(log.Count("AdServices.WaitForPrivacySettings: Initialized successfully!"), 1);
  Load(Config("", Place("double_coins", Ad(7, "video"))));  // network 7 serves older players too
  Seconds(1);
  EXPECT_EQ(AdServices::state, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);
  AdServices::SetAgeOverKidsProtectionLimit(true);
  AdServices::SetDataCollectionConsent(true);
  AdServices::SetUserAge(9);
  // Collecting the answers is one of two conditions: the state stays waiting for another second,
  // and one frame after UnlockPrivacyInit it is enabled.
  AdServices::PrivacySettingsCollected();
  Seconds(1);
  EXPECT_EQ(AdServices::state, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);  // still locked
  AdServices::UnlockPrivacyInit();
  Frame();
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  EXPECT_TRUE(AdServices::consent_to_collect_data);
  EXPECT_EQ(AdServices::user_age, 9);
  for (const char* key : {"age_over_kids_protection_limit", "gave_consent_to_collect_data", "privacy_settings_collected"})
    EXPECT_EQ(SavedData::GetInt(key), 1) << key;
  EXPECT_EQ(SavedData::GetInt("age_privacy"), 9);

  AdServices::WaitForPrivacySettings(false);  // too late
  EXPECT_EQ(log.Count("AdServices.WaitForPrivacySettings: Failed to initialize."), 1);
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);

  // The next run reads the answers back; an override set by the configuration wins over a setter.
  // The run ends as a game's does, with its changes saved (the autosave or the quit's save).
  SavedData::Save();
  Restart();
  // The state of AdServices is reset while the saved data stay, so the answers found below come
  // from storage.
  AdServices::ResetForTests();
  // The call comes before the setter in this run, so SetUserAge(12) is saved, whereas
  // SetUserAge(9) at the top of the test, with no such call before it, was not.
  AdServices::WaitForPrivacySettings(false);
  AppConfig::has_data = true;
  AppConfig::settings.override_privacy_comp = AppConfig::settings.override_age_settings = true;
  AdServices::SetUserAge(12);
  EXPECT_EQ(AdServices::user_age, 1);
  EXPECT_EQ(SavedData::GetInt("age_privacy"), 12);  // saved in any case
  // There is no Load in this run: Init alone takes the saved 12 into user_age, which the setter
  // had left at 1.
  AdServices::Init();
  EXPECT_EQ(AdServices::user_age, 12);
  EXPECT_TRUE(AdServices::is_privacy_settings_collected);
}

TEST_F(PrivacyTest, ImpressionRatesByCountry) {
  // A country field can list several names split by ";", and case does not matter. The first
  // matching row wins: "gb" gives 2 from "US;GB", not 5 from "FR; GB". "DE" on network 17 matches
  // no named row and takes 1 from "ALL"; the row without a country, with its 9, is passed over.
  Load(Config(R"("ad_rates_by_ad_network":[{"ad_service_id":17,"rates_by_country":[
      {"country":"US;GB","video":2},{"country":"FR; GB","video":5},{"video":9},{"country":"ALL","video":1}]},
      {"ad_service_id":7,"rates_by_country":[{"country":"DE","video":3}]}])",
              Place("double_coins", Ad(17, "video"))));
  struct Case {
    const char* country;
    int network;
    double video;  // -1: none
  };
  for (Case c : std::vector<Case>{{"gb", 17, 2}, {"Us", 17, 2}, {"DE", 17, 1}, {"DE", 7, 3}, {"FR", 7, -1}, {"DE", 4, -1}}) {
    auto rate = AdServices::GetAdImpressionRate(c.country, c.network);
    // A missing rate becomes -1 here: network 7 has neither an FR nor an ALL row, and network 4
    // has no table.
    EXPECT_EQ(rate ? rate->video : -1, c.video) << c.country << " " << c.network;
  }
  // With the table gone, the pair that found the "ALL" row above must find nothing.
  AppConfig::settings.ad_rates_by_ad_network.clear();
  EXPECT_FALSE(AdServices::GetAdImpressionRate("DE", 17));
}

}  // namespace
}  // namespace QuorvikTest
