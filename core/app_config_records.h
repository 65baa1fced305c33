/*
 * Each record pairs plain members, whose initial values serve as the defaults, with a static
 * Fields method that lists its JSON keys in a table. The engine's field code moves the values
 * through that table, so a member takes part only when Fields lists it. AppConfigData is the root:
 * its table leads to the info, placement, settings and network records, and theirs lead further
 * down. A record held by value has to be defined above the one that holds it, which fixes the
 * order from the leaves to the root. Nothing here checks ranges or resolves ids between the parts.
 */
#pragma once
// The records of the remote application configuration, read from JSON by field name: a key names
// the field of the same name, unknown keys are ignored, a missing key keeps the default, nested
// records always exist and lists default to empty. Texts default to "" (none); where none and
// "" mean different things the field is an optional text.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/optional_field.h"
#include "engine/data/field_io.h"
#include "engine/data/field_table.h"

namespace Quorvik {

// The "info" part: who the configuration is for; "country" is the device's country as the server saw it.
struct AppConfigInfo {
  // Ids and versions are kept as text, so the exact spelling survives: a version "1.10" would
  // become 1.1 if it were held as a number.
  std::string bundle_id;
  std::string title;
  // Both forms of the update time stay as received; no date is parsed here, and neither is
  // compared with the other.
  std::string updated;
  std::string updated_readable;
  std::string production_app_id;
  std::string app_id;
  std::string app_version;
  std::string platform;
  std::string country;
  // Fills the table passed in with pairs of a JSON key and a pointer to the member that receives
  // it. It touches no record itself, so it can be static. To add a field, declare the member with
  // its default and list it here; to rename a key, change the text, because the key does not
  // follow from the member's name.
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("bundle_id", &AppConfigInfo::bundle_id)
        .add("title", &AppConfigInfo::title)
        .add("updated", &AppConfigInfo::updated)
        .add("updated_readable", &AppConfigInfo::updated_readable)
        .add("production_app_id", &AppConfigInfo::production_app_id)
        .add("app_id", &AppConfigInfo::app_id)
        .add("app_version", &AppConfigInfo::app_version)
        .add("platform", &AppConfigInfo::platform)
        .add("country", &AppConfigInfo::country);
  }
};

// One ad of a placement.
struct AppConfigAd {
  // The initial values matter because reading leaves a member alone when its key is absent; an int
  // without one would then hold an indeterminate value. An id of 0 can therefore mean that no id
  // was sent.
  int campaign_id = 0;
  int ad_id = 0;
  // Only the number is held. Nothing here makes sure that the "ad_networks" part of the
  // configuration has an entry with this id, so a lookup has to allow for no match.
  int ad_network_id = 0;
  int fill_rate = 0;
  int priority = 0;
  // Starts off, so an ad that comes without "enabled" reads as disabled; the server has to send
  // true to turn it on.
  bool enabled = false;
  std::string key;
  // Separate from key and not filled from it: when only "key" is sent, this one stays "" and a
  // reader has to handle that.
  std::string key_no_comp;
  std::string type;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    // Each add returns something that takes the next add, so one statement builds the whole list.
    // The semicolon belongs after the last entry only.
    t.add("campaign_id", &AppConfigAd::campaign_id)
        .add("ad_id", &AppConfigAd::ad_id)
        .add("ad_network_id", &AppConfigAd::ad_network_id)
        .add("fill_rate", &AppConfigAd::fill_rate)
        .add("priority", &AppConfigAd::priority)
        .add("enabled", &AppConfigAd::enabled)
        .add("key", &AppConfigAd::key)
        .add("key_no_comp", &AppConfigAd::key_no_comp)
        .add("type", &AppConfigAd::type);
  }
};

// One ad placement.
struct AppConfigLocation {
  std::string keyword;
  int location_id = 0;
  // An empty list stands both for a placement sent without "ad" and for one sent with an empty
  // array; the two can't be told apart afterwards.
  std::vector<AppConfigAd> ad;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    // The "ad" entry takes a whole list of records: each element is described by AppConfigAd's own
    // table, so a key added there needs no change here.
    t.add("keyword", &AppConfigLocation::keyword)
        .add("location_id", &AppConfigLocation::location_id)
        .add("ad", &AppConfigLocation::ad);
  }
};

// Per ad type, the networks to prefer.
struct AppConfigAdPriorities {
  std::string type;
  int campaign_id = 0;
  std::string campaign_title;
  int campaign_priority = 0;
  // Plain numbers instead of records: "ad_networks": [4, 9] gives a list of two ints. The key is
  // also used at the root of the configuration, where it holds a list of objects, so the two must
  // not be mixed up.
  std::vector<int> ad_networks;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("type", &AppConfigAdPriorities::type)
        .add("campaign_id", &AppConfigAdPriorities::campaign_id)
        .add("campaign_title", &AppConfigAdPriorities::campaign_title)
        .add("campaign_priority", &AppConfigAdPriorities::campaign_priority)
        .add("ad_networks", &AppConfigAdPriorities::ad_networks);
  }
};

// The settings of one ad network; the keys are secrets of the account and are never logged.
struct AppConfigAdNetworkSettings {
  // A network whose settings omit "enabled" reads as disabled here. That differs from a network
  // with no settings at all, which has_settings in AppConfigAdNetwork tells apart.
  bool enabled = false;
  // Three numbered slots. A slot that was not sent stays "", the same as one sent as "", so a
  // reader can't tell these two cases apart.
  std::string key1;
  std::string key2;
  std::string key3;
  // Slot by slot counterparts of key1 to key3, with no fallback between the two sets in this
  // record.
  std::string key1_no_comp;
  std::string key2_no_comp;
  std::string key3_no_comp;
  // An int, not a bool like its neighbours; changing its type would change which JSON value the
  // key accepts.
  int test_mode = 0;
  bool allow_no_comp = false;
  // The attempt limits start at -1 so that a limit that was not sent differs from one sent as 0.
  // For example, {"max_banner_attempts": 0} leaves max_banner_attempts at 0 and the other four at
  // -1. Code that uses them has to test for -1 before counting against them.
  int max_interstitial_attempts = -1;
  int max_interstitial_video_attempts = -1;
  int max_rewarded_video_attempts = -1;
  int max_panel_attempts = -1;
  int max_banner_attempts = -1;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    // The account keys are ordinary entries of this table, so a record written out through it
    // carries them in clear text. That output falls under the same logging rule as the members.
    t.add("enabled", &AppConfigAdNetworkSettings::enabled)
        .add("key1", &AppConfigAdNetworkSettings::key1)
        .add("key2", &AppConfigAdNetworkSettings::key2)
        .add("key3", &AppConfigAdNetworkSettings::key3)
        .add("key1_no_comp", &AppConfigAdNetworkSettings::key1_no_comp)
        .add("key2_no_comp", &AppConfigAdNetworkSettings::key2_no_comp)
        .add("key3_no_comp", &AppConfigAdNetworkSettings::key3_no_comp)
        .add("test_mode", &AppConfigAdNetworkSettings::test_mode)
        .add("allow_no_comp", &AppConfigAdNetworkSettings::allow_no_comp)
        .add("max_interstitial_attempts", &AppConfigAdNetworkSettings::max_interstitial_attempts)
        .add("max_interstitial_video_attempts", &AppConfigAdNetworkSettings::max_interstitial_video_attempts)
        .add("max_rewarded_video_attempts", &AppConfigAdNetworkSettings::max_rewarded_video_attempts)
        .add("max_panel_attempts", &AppConfigAdNetworkSettings::max_panel_attempts)
        .add("max_banner_attempts", &AppConfigAdNetworkSettings::max_banner_attempts);
  }
};

// One ad network. has_settings tells a record without a "settings" object apart (the ad hub counts it as enabled).
struct AppConfigAdNetwork {
  int ad_network_id = 0;
  std::string keyword;
  std::string title;
  // Exists even when the network came without settings, and then holds the defaults, with enabled
  // false. Look at has_settings before taking that false as the server's answer.
  AppConfigAdNetworkSettings settings;
  // Derived while reading and not a JSON key of its own, which is why the table has no entry named
  // after it.
  bool has_settings = false;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    // The plain members are listed first; "settings" follows in a statement of its own because it
    // needs a custom reader and writer in place of a member pointer.
    t.add("ad_network_id", &AppConfigAdNetwork::ad_network_id)
        .add("keyword", &AppConfigAdNetwork::keyword)
        .add("title", &AppConfigAdNetwork::title);
    // The custom pair exists for has_settings: a plain member entry would fill the nested record
    // but leave no trace of whether the object was there. With {"ad_network_id": 5} the flag keeps
    // its false; with {"ad_network_id": 5, "settings": {}} it becomes true although every setting
    // still has its default. The writer passes on the nested record alone and does not consult the
    // flag.
    t.add(
        "settings",
        [](const kiln::Json& j, T& r, kiln::FieldContext& ctx) {
          // Tests the kind of value, not just that the key exists: "settings": null or a number
          // gives false, while an empty object gives true.
          r.has_settings = j.is_object();
          // Runs whatever the flag says, so the nested reader is the one that deals with a value
          // that is not an object. The same context is handed on to it.
          kiln::FieldIO<AppConfigAdNetworkSettings>::Read(j, r.settings, ctx);
        },
        [](const T& r, kiln::FieldContext& ctx) { return kiln::FieldIO<AppConfigAdNetworkSettings>::Write(r.settings, ctx); });
  }
};

// One variant of an A/B test.
struct AppConfigABTestVariant {
  int variant_id = 0;
  // Held as one text and not taken apart here; whoever applies the variant has to parse it and
  // cope with "".
  std::string parameters;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("variant_id", &AppConfigABTestVariant::variant_id)
        .add("parameters", &AppConfigABTestVariant::parameters);
  }
};

// One A/B test; a missing "enabled_countries" (none) defers to the global list.
struct AppConfigABTest {
  // A test sent as {"test_id": 7, "percentage": 12.5} reads as test 7 with 12.5, no country list
  // of its own and no variants.
  int test_id = 0;
  // A double, so fractions survive. The default 0 also stands for a share that was not sent, and
  // the range is not checked here.
  double percentage = 0;
  // Test has_value() before using the text: none hands the decision to the list in
  // AppConfigABTests, while a text that is present, even "", belongs to this test. A plain string
  // would merge the two cases.
  std::optional<std::string> enabled_countries;
  // May be empty, so code that picks a variant must check the size before it indexes or divides by
  // it.
  std::vector<AppConfigABTestVariant> variants;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("test_id", &AppConfigABTest::test_id)
        .add("percentage", &AppConfigABTest::percentage)
        .add("enabled_countries", &AppConfigABTest::enabled_countries)
        .add("variants", &AppConfigABTest::variants);
  }
};

// The A/B tests; a missing "enabled_countries" (none) enables every country.
struct AppConfigABTests {
  // The outer level of the two country lists. When both this one and the test's own are none, the
  // test is open to every country, so none must not be turned into "" on the way.
  std::optional<std::string> enabled_countries;
  std::vector<AppConfigABTest> tests;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("enabled_countries", &AppConfigABTests::enabled_countries)
        .add("tests", &AppConfigABTests::tests);
  }
};

// Impression rates of one network for a list of countries.
struct AppConfigAdImpressionRate {
  // One text for all the countries of this entry; it is not split here. Being optional, it keeps
  // an entry that names no country apart from one that names "".
  std::optional<std::string> country;
  // The rates are independent doubles that start at 0, so a kind of ad that was not sent has the
  // same rate as one sent as 0.
  double interstitial = 0;
  double interstitial_video = 0;
  // "static" is a reserved word in C++, so the member has a trailing underscore. This is the one
  // member here whose name differs from its key, which stays "static" in the table.
  double static_ = 0;
  double video = 0;
  double banner = 0;
  double more_apps = 0;
  double panel = 0;
  double playable = 0;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("country", &AppConfigAdImpressionRate::country)
        .add("interstitial", &AppConfigAdImpressionRate::interstitial)
        .add("interstitial_video", &AppConfigAdImpressionRate::interstitial_video)
        .add("static", &AppConfigAdImpressionRate::static_)
        .add("video", &AppConfigAdImpressionRate::video)
        .add("banner", &AppConfigAdImpressionRate::banner)
        .add("more_apps", &AppConfigAdImpressionRate::more_apps)
        .add("panel", &AppConfigAdImpressionRate::panel)
        .add("playable", &AppConfigAdImpressionRate::playable);
  }
};

// The impression rates of one network.
struct AppConfigSettingsAdImpressionRateByNetwork {
  // Starts at -1 where the other ids start at 0, so an entry that came without an id can't be
  // taken for service 0.
  int ad_service_id = -1;
  // Each element carries its own country text, and nothing here stops two elements from naming the
  // same country; a search has to settle which one wins.
  std::vector<AppConfigAdImpressionRate> rates_by_country;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("ad_service_id", &AppConfigSettingsAdImpressionRateByNetwork::ad_service_id)
        .add("rates_by_country", &AppConfigSettingsAdImpressionRateByNetwork::rates_by_country);
  }
};

// The distribution portal's store record.
struct UDPData {
  // The keys mix two spellings, udpStore with a small first letter and CloudProjectId with a
  // capital one. They are part of the JSON format, so tidying them would stop the values from
  // arriving.
  std::string key;
  std::string udpStore;
  std::string udpClientId;
  std::string CloudProjectId;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("key", &UDPData::key)
        .add("udpStore", &UDPData::udpStore)
        .add("udpClientId", &UDPData::udpClientId)
        .add("CloudProjectId", &UDPData::CloudProjectId);
  }
};

// The "settings" part. Secrets (app keys, tokens, the attribution key and secret) are carried
// here and never written to a log.
struct AppConfigSettings {
  // One entry per ad type by intent, but this is a list and not a map, so duplicates are possible
  // and finding a type takes a search.
  std::vector<AppConfigAdPriorities> ad_priorities;
  // Held by value, so it is there even when the server sends no tests; it then has an empty tests
  // list.
  AppConfigABTests ab_tests;
  std::vector<AppConfigSettingsAdImpressionRateByNetwork> ad_rates_by_ad_network;
  std::string attribution2_app_token;
  // The switches from here on start at false, so a feature stays off until the server sends true
  // for it. For switches worded the other way round, such as disable_external_ads and ga_disabled,
  // false means that nothing is disabled.
  bool quor_ads_debug_enabled = false;
  // The timeouts and limits are bare ints with no unit and no lower bound. 0 is also what an
  // absent key gives, so code that uses one has to decide what 0 means.
  int quor_ads_cache_idle_timeout = 0;
  int quor_ads_cache_failed_timeout = 0;
  int quor_ads_cache_handle_timeout = 0;
  int quor_ads_connection_speed_limit = 0;
  int quor_ads_connection_timeout = 0;
  std::string quor_ads_speed_test_packet_url;
  int quor_ads_speed_test_packet_size = 0;
  std::string quor_ads_vast_url;
  int quor_ads_cache_static_limit = 0;
  int quor_ads_cache_video_limit = 0;
  int quor_ads_cache_panel_limit = 0;
  bool quor_ads_auto_cache_static_enabled = false;
  bool quor_ads_auto_cache_video_enabled = false;
  bool quor_ads_auto_cache_panel_enabled = false;
  std::string quor_ads_install_tracking_url;
  bool quor_ads_closable_video_enabled = false;
  int quor_ads_video_interstitial_duration = 0;
  bool quor_ads_capping_campaign_capping_enabled = false;
  bool quor_ads_capping_creative_capping_enabled = false;
  bool quor_ads_capping_game_capping_enabled = false;
  // The names in the capping group are not uniform: this one lacks the "capping" that its creative
  // and game counterparts have after "quor_ads". Each has to match its key letter for letter, so
  // don't make them alike.
  bool quor_ads_campaigns_in_a_row_capping_enabled = false;
  bool quor_ads_capping_creative_in_a_row_capping_enabled = false;
  bool quor_ads_capping_game_in_a_row_capping_enabled = false;
  bool quor_ads_capping_max_campaigns_per_session_capping_enabled = false;
  bool quor_ads_capping_max_creatives_per_session_capping_enabled = false;
  bool quor_ads_capping_max_game_per_session_capping_enabled = false;
  // The three switches by ad type follow the same pattern, except that the one for games has no
  // "capped" in its name or key.
  bool quor_ads_capping_campaigns_capped_by_ad_type = false;
  bool quor_ads_capping_creatives_capped_by_ad_type = false;
  bool quor_ads_capping_games_by_ad_type = false;
  // Each limit is separate from the switch that goes with it: a limit can arrive while its switch
  // is false, and a switch can be true while its limit is still 0.
  int quor_ads_capping_limit_campaigns_in_a_row = 0;
  int quor_ads_capping_limit_creatives_in_a_row = 0;
  // Spelled "in_row", without the "a" of the two limits above, in the key as well.
  int quor_ads_capping_limit_games_in_row = 0;
  int quor_ads_capping_by_campaign_limit = 0;
  int quor_ads_capping_by_creative_limit = 0;
  int quor_ads_capping_by_game_limit = 0;
  std::string quor_ads_shared_data_suite_name;
  bool quor_ads_attribution_enabled = false;
  bool ads_enabled = false;
  bool ad_tracker_enabled = false;
  std::string ad_tracker_link;
  int branch_lock_with_video_ad_timeout = 0;
  bool branch_tracker_enabled = false;
  int branch_video_ad_count = 0;
  bool disable_external_ads = false;
  int first_ad_delay = 0;
  int first_banner_delay = 0;
  int forced_video_ad_interval = 0;
  std::string gift_box_item_frequent;
  std::string gift_box_item_infrequent;
  std::string gift_box_item_special;
  std::string gift_box_item_very_rare;
  std::string kidsafe4_app_token;
  bool kidsafe4_enabled = false;
  // An int, while kidsafe4_app_token is a text; an absent id reads as 0.
  int kidsafe4_publisher_id = 0;
  bool more_apps_enabled = false;
  int next_ad_delay = 0;
  int next_banner_delay = 0;
  int ownership = 0;
  bool players_tracker_enabled = false;
  std::string privacy_policy_link;
  bool promo_tracker_enabled = false;
  int rate_dialog_interval = 0;
  int rewarded_video_reward = 0;
  bool show_privacy_policy = false;
  // An int although its name reads like a switch, unlike show_privacy_policy, which is a bool.
  int show_rate_us = 0;
  bool stats_tracker_enabled = false;
  std::string target_age;
  std::string target_gender;
  bool tracker_enabled = false;
  std::string tracker_link;
  int unlock_all_video_ad_count = 0;
  std::string app_key;
  std::string stats2_app_key;
  std::string stats2_id;
  std::string ga_id;
  // One of the few settings that do not start at zero: without the key it is 1.0, and only an
  // explicit 0 brings it to 0.
  double ga_track_amount = 1.0;
  std::string global_ga_id;
  std::string push_notifications;
  bool override_privacy_comp = false;
  bool override_data_settings = false;
  bool override_age_settings = false;
  bool rewarded_ads_enabled = false;
  bool interstitial_ads_enabled = false;
  bool ad_requests_tracker_enabled = false;
  std::string attribution_api_key;
  std::string attribution_api_secret;
  std::string adquality_app_key;
  // The spelling "skipable" is shared by the member and its key; correcting one alone has no use,
  // and correcting the key would lose the server's value.
  bool kidsafe3_skipable_ads = false;
  std::string social_app_id;
  std::string social_client_token;
  std::string app_version_live;
  std::string update_image_live;
  // Starts at 10, so a configuration that omits the key still gives a usable time instead of 0.
  float ad_reward_time = 10.0f;
  int sk_ad_network_controller_type = 0;
  int sk_ad_network_controller_measurement_period = 0;
  // Starts at 5 for the same reason: a cap of 0 would leave no room for any time step.
  float unscaled_delta_time_cap = 5.0f;
  std::string mediation_analytics_app_key;
  std::string network23_api_key;
  std::string network23_interstitial_placement_id;
  std::string network23_rewarded_placement_id;
  std::string quor_pulse_config_endpoint;
  bool ga_disabled = false;
  // A plain text and not an optional one like the enabled_countries lists: a key that was not sent
  // and one sent as "" both read as "".
  std::string ga_disabled_countries;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    // Has to stay in step with the members above. A member left out of this list still compiles
    // but keeps its default whatever the server sends, and a pointer to the wrong member of the
    // same type compiles just as quietly.
    t.add("ad_priorities", &AppConfigSettings::ad_priorities)
        .add("ab_tests", &AppConfigSettings::ab_tests)
        .add("ad_rates_by_ad_network", &AppConfigSettings::ad_rates_by_ad_network)
        .add("attribution2_app_token", &AppConfigSettings::attribution2_app_token)
        .add("quor_ads_debug_enabled", &AppConfigSettings::quor_ads_debug_enabled)
        .add("quor_ads_cache_idle_timeout", &AppConfigSettings::quor_ads_cache_idle_timeout)
        .add("quor_ads_cache_failed_timeout", &AppConfigSettings::quor_ads_cache_failed_timeout)
        .add("quor_ads_cache_handle_timeout", &AppConfigSettings::quor_ads_cache_handle_timeout)
        .add("quor_ads_connection_speed_limit", &AppConfigSettings::quor_ads_connection_speed_limit)
        .add("quor_ads_connection_timeout", &AppConfigSettings::quor_ads_connection_timeout)
        .add("quor_ads_speed_test_packet_url", &AppConfigSettings::quor_ads_speed_test_packet_url)
        .add("quor_ads_speed_test_packet_size", &AppConfigSettings::quor_ads_speed_test_packet_size)
        .add("quor_ads_vast_url", &AppConfigSettings::quor_ads_vast_url)
        .add("quor_ads_cache_static_limit", &AppConfigSettings::quor_ads_cache_static_limit)
        .add("quor_ads_cache_video_limit", &AppConfigSettings::quor_ads_cache_video_limit)
        .add("quor_ads_cache_panel_limit", &AppConfigSettings::quor_ads_cache_panel_limit)
        .add("quor_ads_auto_cache_static_enabled", &AppConfigSettings::quor_ads_auto_cache_static_enabled)
        .add("quor_ads_auto_cache_video_enabled", &AppConfigSettings::quor_ads_auto_cache_video_enabled)
        .add("quor_ads_auto_cache_panel_enabled", &AppConfigSettings::quor_ads_auto_cache_panel_enabled)
        .add("quor_ads_install_tracking_url", &AppConfigSettings::quor_ads_install_tracking_url)
        .add("quor_ads_closable_video_enabled", &AppConfigSettings::quor_ads_closable_video_enabled)
        .add("quor_ads_video_interstitial_duration", &AppConfigSettings::quor_ads_video_interstitial_duration)
        .add("quor_ads_capping_campaign_capping_enabled", &AppConfigSettings::quor_ads_capping_campaign_capping_enabled)
        .add("quor_ads_capping_creative_capping_enabled", &AppConfigSettings::quor_ads_capping_creative_capping_enabled)
        .add("quor_ads_capping_game_capping_enabled", &AppConfigSettings::quor_ads_capping_game_capping_enabled)
        .add("quor_ads_campaigns_in_a_row_capping_enabled", &AppConfigSettings::quor_ads_campaigns_in_a_row_capping_enabled)
        .add("quor_ads_capping_creative_in_a_row_capping_enabled", &AppConfigSettings::quor_ads_capping_creative_in_a_row_capping_enabled)
        .add("quor_ads_capping_game_in_a_row_capping_enabled", &AppConfigSettings::quor_ads_capping_game_in_a_row_capping_enabled)
        .add("quor_ads_capping_max_campaigns_per_session_capping_enabled", &AppConfigSettings::quor_ads_capping_max_campaigns_per_session_capping_enabled)
        .add("quor_ads_capping_max_creatives_per_session_capping_enabled", &AppConfigSettings::quor_ads_capping_max_creatives_per_session_capping_enabled)
        .add("quor_ads_capping_max_game_per_session_capping_enabled", &AppConfigSettings::quor_ads_capping_max_game_per_session_capping_enabled)
        .add("quor_ads_capping_campaigns_capped_by_ad_type", &AppConfigSettings::quor_ads_capping_campaigns_capped_by_ad_type)
        .add("quor_ads_capping_creatives_capped_by_ad_type", &AppConfigSettings::quor_ads_capping_creatives_capped_by_ad_type)
        .add("quor_ads_capping_games_by_ad_type", &AppConfigSettings::quor_ads_capping_games_by_ad_type)
        .add("quor_ads_capping_limit_campaigns_in_a_row", &AppConfigSettings::quor_ads_capping_limit_campaigns_in_a_row)
        .add("quor_ads_capping_limit_creatives_in_a_row", &AppConfigSettings::quor_ads_capping_limit_creatives_in_a_row)
        .add("quor_ads_capping_limit_games_in_row", &AppConfigSettings::quor_ads_capping_limit_games_in_row)
        .add("quor_ads_capping_by_campaign_limit", &AppConfigSettings::quor_ads_capping_by_campaign_limit)
        .add("quor_ads_capping_by_creative_limit", &AppConfigSettings::quor_ads_capping_by_creative_limit)
        .add("quor_ads_capping_by_game_limit", &AppConfigSettings::quor_ads_capping_by_game_limit)
        .add("quor_ads_shared_data_suite_name", &AppConfigSettings::quor_ads_shared_data_suite_name)
        .add("quor_ads_attribution_enabled", &AppConfigSettings::quor_ads_attribution_enabled)
        .add("ads_enabled", &AppConfigSettings::ads_enabled)
        .add("ad_tracker_enabled", &AppConfigSettings::ad_tracker_enabled)
        .add("ad_tracker_link", &AppConfigSettings::ad_tracker_link)
        .add("branch_lock_with_video_ad_timeout", &AppConfigSettings::branch_lock_with_video_ad_timeout)
        .add("branch_tracker_enabled", &AppConfigSettings::branch_tracker_enabled)
        .add("branch_video_ad_count", &AppConfigSettings::branch_video_ad_count)
        .add("disable_external_ads", &AppConfigSettings::disable_external_ads)
        .add("first_ad_delay", &AppConfigSettings::first_ad_delay)
        .add("first_banner_delay", &AppConfigSettings::first_banner_delay)
        .add("forced_video_ad_interval", &AppConfigSettings::forced_video_ad_interval)
        .add("gift_box_item_frequent", &AppConfigSettings::gift_box_item_frequent)
        .add("gift_box_item_infrequent", &AppConfigSettings::gift_box_item_infrequent)
        .add("gift_box_item_special", &AppConfigSettings::gift_box_item_special)
        .add("gift_box_item_very_rare", &AppConfigSettings::gift_box_item_very_rare)
        .add("kidsafe4_app_token", &AppConfigSettings::kidsafe4_app_token)
        .add("kidsafe4_enabled", &AppConfigSettings::kidsafe4_enabled)
        .add("kidsafe4_publisher_id", &AppConfigSettings::kidsafe4_publisher_id)
        .add("more_apps_enabled", &AppConfigSettings::more_apps_enabled)
        .add("next_ad_delay", &AppConfigSettings::next_ad_delay)
        .add("next_banner_delay", &AppConfigSettings::next_banner_delay)
        .add("ownership", &AppConfigSettings::ownership)
        .add("players_tracker_enabled", &AppConfigSettings::players_tracker_enabled)
        .add("privacy_policy_link", &AppConfigSettings::privacy_policy_link)
        .add("promo_tracker_enabled", &AppConfigSettings::promo_tracker_enabled)
        .add("rate_dialog_interval", &AppConfigSettings::rate_dialog_interval)
        .add("rewarded_video_reward", &AppConfigSettings::rewarded_video_reward)
        .add("show_privacy_policy", &AppConfigSettings::show_privacy_policy)
        .add("show_rate_us", &AppConfigSettings::show_rate_us)
        .add("stats_tracker_enabled", &AppConfigSettings::stats_tracker_enabled)
        .add("target_age", &AppConfigSettings::target_age)
        .add("target_gender", &AppConfigSettings::target_gender)
        .add("tracker_enabled", &AppConfigSettings::tracker_enabled)
        .add("tracker_link", &AppConfigSettings::tracker_link)
        .add("unlock_all_video_ad_count", &AppConfigSettings::unlock_all_video_ad_count)
        .add("app_key", &AppConfigSettings::app_key)
        .add("stats2_app_key", &AppConfigSettings::stats2_app_key)
        .add("stats2_id", &AppConfigSettings::stats2_id)
        .add("ga_id", &AppConfigSettings::ga_id)
        .add("ga_track_amount", &AppConfigSettings::ga_track_amount)
        .add("global_ga_id", &AppConfigSettings::global_ga_id)
        .add("push_notifications", &AppConfigSettings::push_notifications)
        .add("override_privacy_comp", &AppConfigSettings::override_privacy_comp)
        .add("override_data_settings", &AppConfigSettings::override_data_settings)
        .add("override_age_settings", &AppConfigSettings::override_age_settings)
        .add("rewarded_ads_enabled", &AppConfigSettings::rewarded_ads_enabled)
        .add("interstitial_ads_enabled", &AppConfigSettings::interstitial_ads_enabled)
        .add("ad_requests_tracker_enabled", &AppConfigSettings::ad_requests_tracker_enabled)
        .add("attribution_api_key", &AppConfigSettings::attribution_api_key)
        .add("attribution_api_secret", &AppConfigSettings::attribution_api_secret)
        .add("adquality_app_key", &AppConfigSettings::adquality_app_key)
        .add("kidsafe3_skipable_ads", &AppConfigSettings::kidsafe3_skipable_ads)
        .add("social_app_id", &AppConfigSettings::social_app_id)
        .add("social_client_token", &AppConfigSettings::social_client_token)
        .add("app_version_live", &AppConfigSettings::app_version_live)
        .add("update_image_live", &AppConfigSettings::update_image_live)
        .add("ad_reward_time", &AppConfigSettings::ad_reward_time)
        .add("sk_ad_network_controller_type", &AppConfigSettings::sk_ad_network_controller_type)
        .add("sk_ad_network_controller_measurement_period", &AppConfigSettings::sk_ad_network_controller_measurement_period)
        .add("unscaled_delta_time_cap", &AppConfigSettings::unscaled_delta_time_cap)
        .add("mediation_analytics_app_key", &AppConfigSettings::mediation_analytics_app_key)
        .add("network23_api_key", &AppConfigSettings::network23_api_key)
        .add("network23_interstitial_placement_id", &AppConfigSettings::network23_interstitial_placement_id)
        .add("network23_rewarded_placement_id", &AppConfigSettings::network23_rewarded_placement_id)
        .add("quor_pulse_config_endpoint", &AppConfigSettings::quor_pulse_config_endpoint)
        .add("ga_disabled", &AppConfigSettings::ga_disabled)
        .add("ga_disabled_countries", &AppConfigSettings::ga_disabled_countries);
  }
};

// The whole configuration.
struct AppConfigData {
  // Reading an empty object {} leaves a complete record: the texts in info are "", both lists are
  // empty, ads_enabled is false and ga_track_amount is 1.0. A caller can't tell from the values
  // alone whether anything was received.
  AppConfigInfo info;
  // The key "ads" holds placements; the ads themselves sit one level lower, in the "ad" list of
  // each.
  std::vector<AppConfigLocation> ads;
  // Unlike the settings of a network, this part has no flag for its presence, so an absent
  // "settings" looks the same as one made of defaults.
  AppConfigSettings settings;
  std::vector<AppConfigAdNetwork> ad_networks;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    // These four keys are the top level of the JSON document; everything else is reached through
    // them.
    t.add("info", &AppConfigData::info)
        .add("ads", &AppConfigData::ads)
        .add("settings", &AppConfigData::settings)
        .add("ad_networks", &AppConfigData::ad_networks);
  }
};

}  // namespace Quorvik
