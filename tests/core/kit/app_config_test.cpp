// Configuration loading against loopback servers: download, cache, packed copy, failures, retry,
// and the ad-quality answer or time-out that completes the load.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/ad_quality_wrapper.h"
#include "core/xml_text.h"
#include "tests/core/kit/config_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AppConfig;

// Runs AppConfig::Init against a loopback server and advances the load frame by frame. The two
// server addresses are tried in order, then the cached file, then the packed copy; the first
// usable body fills the static fields while the state is still LOADING. The ad-quality answer or a
// five-second time-out then turns the state to LOADED, and an empty key skips that wait. If no
// source gives a configuration, the state becomes FAILED and a retry is armed for 30 seconds.
// Replies, files and addresses are set up before Init, because the load begins there.
TEST_F(ConfigTest, GoodBodyIsTakenCachedAndLoadedOnTheAdQualityAnswer) {
  server.Set("/a/", {200, ConfigBody("from-server")});
  UseLoopbackServers();
  Quorvik::WebAnalytics::Init();
  AppConfig::Init();
  Frames(2);

  // The request still carries the production id 1187 that was known before the download; the body
  // then replaces it with 77.
  EXPECT_EQ(server.Targets().at(0), "/a/com.quorvik.app.test.android.json?lang=en&production_app_id=1187");
  EXPECT_TRUE(AppConfig::has_data);
  EXPECT_EQ(AppConfig::info.bundle_id, "from-server");
  EXPECT_EQ(AppConfig::production_app_id, "77");
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADING);  // readable, not yet loaded

  // The ad-quality service was started once with the key and a new 10-character user id.
  ASSERT_EQ(ad_quality->starts().size(), 1u);
  EXPECT_EQ(ad_quality->starts()[0].app_key, "aq-secret-key");
  EXPECT_EQ(ad_quality->starts()[0].user_id.size(), 10u);
  EXPECT_EQ(Quorvik::SavedData::GetString("adquality_uid"), ad_quality->starts()[0].user_id);
  EXPECT_EQ(ad_quality->consents(), std::vector<bool>{false});

  // The answer comes on the service's own thread.
  std::thread([this] { ad_quality->listener()->adQualitySdkInitSuccess(); }).join();
  // The join guarantees that the listener call has finished, so the state can be checked at once
  // without running a frame.
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADED);
  EXPECT_FALSE(AppConfig::initializing_app_config_data.load());

  // The time-out, when it comes, changes nothing.
  Frames(6 * 60);
  // 360 frames at 60 per second make six seconds, which is past the five-second time-out.
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADED);

  SettleFiles();
  // The cache holds the received text unchanged, not a record written out again.
  EXPECT_EQ(Cache(), ConfigBody("from-server"));
  EXPECT_EQ(Mode(AppConfig::CachePath()), 0600);  // it holds account keys and secrets
  EXPECT_EQ(ReadText(AppConfig::XmlPath()),
            R"(<?xml version="1.0" encoding="utf-8"?><data><settings><production_app_id>77</production_app_id></settings></data>)");

  // The attribution service got the key and the secret; no secret reached the log.
  auto calls = attribution->calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "secret set"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "event app_open"), calls.end());
  EXPECT_EQ(log.Count("att-secret"), 0);
  EXPECT_EQ(log.Count("att-key"), 0);
  EXPECT_EQ(log.Count("aq-secret-key"), 0);

  // The web analytics event names the server's first host label.
  ASSERT_TRUE(Quorvik::WebAnalytics::url_stack.has_value());
  EXPECT_NE(Quorvik::WebAnalytics::url_stack->back().url.find("ec=Config%20Loaded&ea=127&"), std::string::npos);
}

// Nothing answers here, so only the time-out can complete the load. It is still LOADING after 290
// frames, and 20 more make 310 frames or 5.17 s, just past the limit.
TEST_F(ConfigTest, WithoutAnAnswerTheLoadCompletesAfterFiveSeconds) {
  server.Set("/a/", {200, ConfigBody("from-server")});
  UseLoopbackServers();
  AppConfig::Init();
  Frames(2);
  ASSERT_TRUE(AppConfig::has_data);
  Frames(4 * 60 + 50);  // 4.83 s after the start
  // The pause gives a change made too early on another thread time to show before the state is
  // checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADING);
  Frames(20);
  EXPECT_TRUE(WaitForState(AppConfig::STATE_LOADED));
}

// The body has no settings, so the key is empty and the service is never started. With no answer
// to wait for, two frames are enough to reach LOADED.
TEST_F(ConfigTest, EmptyAdQualityKeyLoadsInTheSameFrame) {
  server.Set("/a/", {200, R"({"info":{"bundle_id":"no-key"}})"});
  UseLoopbackServers();
  AppConfig::Init();
  Frames(2);
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADED);
  EXPECT_TRUE(ad_quality->starts().empty());
}

TEST_F(ConfigTest, FirstServerDownSecondAnswers) {
  server.Set("/b/", {200, ConfigBody("second")});
  Servers(CLOSED, server.Url() + "/b/");
  AppConfig::Init();
  Frames(3);
  EXPECT_EQ(AppConfig::info.bundle_id, "second");
  // Only the first address may log a failure; the second one's success ends the search before the
  // cache or the packed copy is tried.
  EXPECT_EQ(log.Count("Config failed to load"), 1);
  EXPECT_EQ(log.Count("Config loaded from: " + server.Url() + "/b/"), 1);
}

// Both files exist with different bundle ids, so the id shows that the cache outranks the packed
// copy.
TEST_F(ConfigTest, ServersDownTakeTheCachedCopy) {
  WriteCache(ConfigBody("cached"));
  WritePacked(ConfigBody("packed"));
  Servers(CLOSED, CLOSED);
  Quorvik::WebAnalytics::Init();
  AppConfig::Init();
  Frames(4);
  EXPECT_EQ(AppConfig::info.bundle_id, "cached");
  EXPECT_EQ(AppConfig::info.country, "DE");
  EXPECT_FALSE(AppConfig::using_embeded_config);
  EXPECT_EQ(log.Count("Config loaded from: cached"), 1);
  EXPECT_NE(Quorvik::WebAnalytics::url_stack->back().url.find("ea=cached"), std::string::npos);
}

TEST_F(ConfigTest, NoCacheTakesThePackedCopy) {
  WritePacked(ConfigBody("packed"));
  Servers(CLOSED, CLOSED);
  Quorvik::WebAnalytics::Init();
  AppConfig::Init();
  Frames(4);
  EXPECT_EQ(AppConfig::info.bundle_id, "packed");
  // The same ConfigBody helper gives DE when its text comes from the cache; a configuration taken
  // from the packed copy reports XX as the country instead.
  EXPECT_EQ(AppConfig::info.country, "XX");
  EXPECT_TRUE(AppConfig::using_embeded_config);
  EXPECT_NE(Quorvik::WebAnalytics::url_stack->back().url.find("ea=embedded"), std::string::npos);
  SettleFiles();
  EXPECT_FALSE(kiln::FileExists(AppConfig::CachePath()));  // the packed copy is never cached
}

TEST_F(ConfigTest, TheShippedPackedCopyIsAWholeConfiguration) {
  AppConfig::packed_config_path = std::string(KILN_SOURCE_DIR) + "/assets/config/app_config.android";
  AppConfig::Init();  // the shipped addresses do not resolve here; the packed copy is taken
  // How many frames the failing name lookups take is not fixed, so the loop runs until data is
  // there and gives up after 600 frames instead of hanging.
  for (int i = 0; i < 600 && !AppConfig::has_data; ++i) Frame();
  ASSERT_TRUE(AppConfig::has_data);
  EXPECT_TRUE(AppConfig::using_embeded_config);
  EXPECT_EQ(AppConfig::endpoints.web_analytics_url, "https://collect.quorvik.example");
  EXPECT_FALSE(AppConfig::settings.ga_id.empty());
  EXPECT_FALSE(AppConfig::settings.ga_disabled_countries.empty());
  EXPECT_EQ(AppConfig::ads.size(), 5u);  // start, between scenes, coins, map panel, not enough coins
}

struct BadReply {
  const char* name;
  int status;
  std::string body;
};

// Both servers send the same bad reply, so neither can save the load and the cached copy has to be
// taken. "[1,2]" is valid JSON, which shows that parsing alone is not enough, and the 500 case
// shows that a good body does not make up for a bad status.
TEST_F(ConfigTest, BadRepliesLeaveTheCacheAsItWas) {
  const std::vector<BadReply> cases = {
      {"garbage", 200, "<html>busy</html>"},
      {"garbage starting like JSON", 200, "{not json at all"},
      {"truncated", 200, ConfigBody("truncated").substr(0, 40)},
      {"empty", 200, ""},
      {"not an object", 200, "[1,2]"},
      {"HTTP 500 with a good body", 500, ConfigBody("server-error")},
  };
  for (const BadReply& c : cases) {
    SCOPED_TRACE(c.name);
    ResetKit();
    Quorvik::SavedData::Init();
    AppConfig::packed_config_path = packed;
    WriteCache(ConfigBody("cached"));
    server.Set("/a/", {c.status, c.body});
    server.Set("/b/", {c.status, c.body});
    UseLoopbackServers();
    AppConfig::Init();
    Frames(4);
    EXPECT_EQ(AppConfig::info.bundle_id, "cached");
    SettleFiles();
    // The whole file is compared, which also catches a bad body that was rejected for use but
    // still written to the cache.
    EXPECT_EQ(Cache(), ConfigBody("cached"));
  }
}

TEST_F(ConfigTest, ALateAnswerAfterAnOfflineStartChangesNothing) {
  // Being offline lets the load go on to the packed copy while both server replies are still held
  // back.
  kiln::Application::SetInternetReachable(false);
  server.Set("/a/", {200, ConfigBody("slow"), /*hold=*/true});
  server.Set("/b/", {200, ConfigBody("slow"), /*hold=*/true});
  WritePacked(ConfigBody("packed"));
  UseLoopbackServers();
  AppConfig::Init();
  Frames(3, /*settle=*/false);
  ASSERT_EQ(AppConfig::info.bundle_id, "packed");
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADING);

  // The network comes back and the slow server answers; the taken configuration stays, the
  // state never turns FAILED and still turns LOADED on the ad-quality answer.
  kiln::Application::SetInternetReachable(true);
  server.Release();
  // The state is checked after each of the 60 frames, so a FAILED that lasted a single frame would
  // be noticed too.
  for (int i = 0; i < 60; ++i) {
    Frame();
    ASSERT_NE(AppConfig::state.load(), AppConfig::STATE_FAILED);
  }
  EXPECT_EQ(AppConfig::info.bundle_id, "packed");
  std::thread([this] { ad_quality->listener()->adQualitySdkInitSuccess(); }).join();
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADED);
  SettleFiles();
  // Neither the packed copy nor the late "slow" body may end up in the cache.
  EXPECT_FALSE(kiln::FileExists(AppConfig::CachePath()));
}

// With 60 frames to a second, 1790 frames stop ten short of the 30-second retry and 15 more pass
// it by five. The state reads FAILED on both sides of that moment, so the timeout above 29 is what
// shows that the retry was armed afresh.
TEST_F(ConfigTest, EveryFailureArmsTheRetry) {
  Servers(CLOSED, CLOSED);  // no cache, no packed copy
  AppConfig::Init();
  Frames(3);
  ASSERT_EQ(AppConfig::state.load(), AppConfig::STATE_FAILED);
  EXPECT_DOUBLE_EQ(AppConfig::retry_timeout, 30.0 - 0.0);

  // 30 s later it tries again, fails again and arms the retry again.
  Frames(30 * 60 - 10);
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_FAILED);
  Frames(15);
  ASSERT_EQ(AppConfig::state.load(), AppConfig::STATE_FAILED);
  EXPECT_GT(AppConfig::retry_timeout, 29.0);

  // Once a server is back, the next attempt takes its configuration.
  server.Set("/a/", {200, ConfigBody("after-retry")});
  Servers(server.Url() + "/a/", CLOSED);
  // Init has already built the full addresses in config_urls, so the first entry is replaced here
  // as well for the next attempt to reach the server.
  AppConfig::config_urls[0] = server.Url() + "/a/x.json";
  Frames(30 * 60 + 5);
  EXPECT_EQ(AppConfig::info.bundle_id, "after-retry");
}

// MarkLoaded returns true only to the caller that turns LOADING into LOADED. Of two threads one
// adds 1 and the other 0, so the sum must be exactly 1 however they interleave; the rounds repeat
// this to give different timings a chance. The state and the flag are set before the threads
// start, and wins is atomic because both add to it.
TEST_F(ConfigTest, AnswerAndTimeOutRaceOnlyOnceIntoLoaded) {
  for (int round = 0; round < 50; ++round) {
    AppConfig::state.store(AppConfig::STATE_LOADING);
    AppConfig::initializing_app_config_data.store(true);
    std::atomic<int> wins{0};
    std::thread a([&] { wins += Quorvik::AppConfig::MarkLoaded(); });
    std::thread b([&] { wins += Quorvik::AppConfig::MarkLoaded(); });
    a.join();
    b.join();
    EXPECT_EQ(wins.load(), 1);
    EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_LOADED);
    EXPECT_FALSE(AppConfig::initializing_app_config_data.load());
  }
  AppConfig::state.store(AppConfig::STATE_FAILED);
  EXPECT_FALSE(AppConfig::MarkLoaded());  // only LOADING turns LOADED
  EXPECT_EQ(AppConfig::state.load(), AppConfig::STATE_FAILED);
}

// The postfix is the bundle id from its last dot on, so an id ending in "game.full" gives ".full".
// A production id of "0" means none and is left out of the query, and a bundle id with no account
// of its own gets account 0.
TEST_F(ConfigTest, AddressesAccountAndPostfixFollowTheBundleId) {
  struct Case {
    std::string bundle, production_app_id;
    int account;
    std::string postfix, query;
  };
  const std::vector<Case> cases = {
      {"com.harrowfield.game.full", "1187", 2, ".full", "?lang=en&production_app_id=1187"},
      {"games.ashgrove.x", "0", 3, ".x", "?lang=en"},
      {"org.other", "5", 0, ".other", "?lang=en&production_app_id=5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundle);
    ResetKit();
    // The bundle id and the production id go into the addresses, so both are set after the reset
    // and before Init.
    kiln::Application::SetIdentifier(c.bundle);
    AppConfig::production_app_id = c.production_app_id;
    Servers("https://one.example/", "https://two.example/");
    kiln::Application::SetInternetReachable(false);
    AppConfig::Init();
    // No frame has run yet, so Init itself must have worked out these values before it returned.
    EXPECT_EQ(AppConfig::account, c.account);
    EXPECT_EQ(AppConfig::bundle_id_postfix, c.postfix);
    EXPECT_EQ(AppConfig::config_urls.at(0), "https://one.example/" + c.bundle + ".android.json" + c.query);
    EXPECT_EQ(AppConfig::config_urls.at(1), "https://two.example/" + c.bundle + ".android.json" + c.query);
  }
}

// The five characters with a meaning in XML become entities, and JSON that cannot be parsed gives
// an empty text instead of half a document.
TEST(AppConfigText, XmlExtractEscapesTheId) {
  EXPECT_EQ(AppConfig::GenerateAppConfigXML(R"({"info":{"production_app_id":"1<2&\"3\"'>"}})"),
            R"(<?xml version="1.0" encoding="utf-8"?><data><settings><production_app_id>1&lt;2&amp;&quot;3&quot;&apos;&gt;</production_app_id></settings></data>)");
  EXPECT_EQ(AppConfig::GenerateAppConfigXML("{broken"), "");
  // XML 1.0 does not allow the character 0x01 even as an entity, so it is dropped. The literal is
  // split because "\x01b" would be read as one longer hex escape.
  EXPECT_EQ(Quorvik::XmlText::Escape("a\x01" "b"), "ab");
}

// In these cases a label of lower-case letters and digits is returned, and it may end at a dot or
// at the slash, as in "abc". A capital or a hyphen makes the whole label "undefined"; it is not
// shortened to the part before it.
TEST(AppConfigText, SubdomainIsTheFirstHostLabel) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://config.quorvik.example/apps/x.json", "config"},
      {"http://127.0.0.1:8080/a/", "127"},
      {"https://Config.example/", "undefined"},
      {"https://cfg-2.example/", "undefined"},
      {"https://abc/", "abc"},
      {"no address", "undefined"},
  };
  for (const auto& [url, label] : cases) EXPECT_EQ(AppConfig::GetURLSubdomain(url), label) << url;
}

}  // namespace
}  // namespace QuorvikTest
