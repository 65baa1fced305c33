// The configuration records: defaults, nested records that always exist, optional texts.
#include <gtest/gtest.h>

#include "core/app_config_records.h"
#include "engine/data/record.h"

namespace QuorvikTest {
namespace {

using Quorvik::AppConfigData;

// Parses short JSON texts into AppConfigData and checks what the records hold when keys are
// missing, unknown, null or empty. Parse starts from a default-constructed record, so a member the
// text does not mention shows its default. Nested records can be read without a check;
// has_settings and the optional country lists tell an absent value from a given one. A failed
// parse is reported without ending the test, which then goes on with the record as it is.
AppConfigData Parse(const std::string& text) {
  AppConfigData data;
  EXPECT_TRUE(kiln::FromJsonText(text, data, "test"));
  return data;
}

// The text has no settings object at all, so the defaults that are not zero, such as 1.0, 5 and
// 10, have to come from the record.
TEST(AppConfigRecords, MissingSettingsStillGiveTheDefaults) {
  AppConfigData d = Parse(R"({"info":{"bundle_id":"com.quorvik.app.game"}})");
  EXPECT_EQ(d.info.bundle_id, "com.quorvik.app.game");
  EXPECT_DOUBLE_EQ(d.settings.ga_track_amount, 1.0);
  EXPECT_FLOAT_EQ(d.settings.unscaled_delta_time_cap, 5.0f);
  EXPECT_FLOAT_EQ(d.settings.ad_reward_time, 10.0f);
  EXPECT_FALSE(d.settings.ads_enabled);
  EXPECT_EQ(d.settings.first_ad_delay, 0);
  EXPECT_EQ(d.settings.ga_id, "");
  EXPECT_TRUE(d.settings.ab_tests.tests.empty());
  EXPECT_FALSE(d.settings.ab_tests.enabled_countries.has_value());
  EXPECT_TRUE(d.ads.empty());
}

// -1 means no limit and must survive in two situations: when the whole settings object is missing,
// and when it is there but names only some limits. The second network gives 4 for panels, and its
// banner limit stays -1.
TEST(AppConfigRecords, NetworkWithoutSettingsHasNoAttemptLimits) {
  AppConfigData d = Parse(R"({"ad_networks":[{"ad_network_id":7,"title":"Mediation"},
      {"ad_network_id":3,"settings":{"enabled":true,"max_panel_attempts":4}}]})");
  ASSERT_EQ(d.ad_networks.size(), 2u);
  const auto& bare = d.ad_networks[0].settings;
  EXPECT_FALSE(d.ad_networks[0].has_settings);
  for (int limit : {bare.max_interstitial_attempts, bare.max_interstitial_video_attempts, bare.max_rewarded_video_attempts,
                    bare.max_panel_attempts, bare.max_banner_attempts})
    EXPECT_EQ(limit, -1);
  EXPECT_TRUE(d.ad_networks[1].has_settings);
  EXPECT_TRUE(d.ad_networks[1].settings.enabled);
  EXPECT_EQ(d.ad_networks[1].settings.max_panel_attempts, 4);
  EXPECT_EQ(d.ad_networks[1].settings.max_banner_attempts, -1);
}

// Unknown keys of different kinds (number, array, object, boolean, string) sit at several depths,
// some ahead of known ones. Each value has to be skipped whole, or the known keys after it would
// be lost.
TEST(AppConfigRecords, UnknownKeysAreIgnoredEverywhere) {
  AppConfigData d = Parse(R"({"extra":1,"info":{"country":"DE","x":[1]},
      "ads":[{"keyword":"start","location_id":2,"nope":{},"ad":[{"type":"video","fill_rate":50,"zzz":true}]}],
      "settings":{"ga_id":"UA-1","unknown_setting":"x","ab_tests":{"enabled_countries":"ALL","tests":[
        {"test_id":4,"percentage":0.25,"variants":[{"variant_id":2,"parameters":"p","q":1}]}]}}})");
  EXPECT_EQ(d.info.country, "DE");
  // The size checks are ASSERTs because indexing an empty vector below would be undefined
  // behaviour.
  ASSERT_EQ(d.ads.size(), 1u);
  EXPECT_EQ(d.ads[0].location_id, 2);
  ASSERT_EQ(d.ads[0].ad.size(), 1u);
  EXPECT_EQ(d.ads[0].ad[0].fill_rate, 50);
  EXPECT_EQ(d.settings.ga_id, "UA-1");
  // Comparing the optional itself with the text also fails if the list is absent.
  EXPECT_EQ(d.settings.ab_tests.enabled_countries, "ALL");
  ASSERT_EQ(d.settings.ab_tests.tests.size(), 1u);
  const auto& test = d.settings.ab_tests.tests[0];
  EXPECT_FALSE(test.enabled_countries.has_value());  // missing: judged by the global list
  EXPECT_DOUBLE_EQ(test.percentage, 0.25);
  EXPECT_EQ(test.variants.at(0).parameters, "p");
}

// An empty text is a list that is present and names no country, while null counts as missing. The
// difference matters because a test without its own list is judged by the global one.
TEST(AppConfigRecords, EmptyCountryListIsNotAMissingOne) {
  AppConfigData d = Parse(R"({"settings":{"ab_tests":{"enabled_countries":"","tests":[{"enabled_countries":null}]}}})");
  ASSERT_TRUE(d.settings.ab_tests.enabled_countries.has_value());
  EXPECT_EQ(*d.settings.ab_tests.enabled_countries, "");
  EXPECT_FALSE(d.settings.ab_tests.tests.at(0).enabled_countries.has_value());
}

}  // namespace
}  // namespace QuorvikTest
