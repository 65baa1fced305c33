// The configuration against bodies cut short and a device without internet.
#include <gtest/gtest.h>

#include "core/app_config.h"
#include "core/json_error_place.h"
#include "engine/platform/application.h"
#include "tests/core/kit/config_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AppConfig;

// A body cut inside the secret: the parser would quote what it read last.
std::string CutInsideTheSecret() {
  // Adding 7 to the start of att-secret keeps "att-sec", so the text ends inside an open string.
  std::string body = ConfigBody("cut");
  return body.substr(0, body.find("att-secret") + 7);
}

// Sends each broken body through each of the three sources, since each one leads to the parser.
// The other sources get nothing usable, so the load has to fail and log its error.
TEST_F(ConfigTest, ABodyCutShortNeverPutsItsTextIntoTheLog) {
  struct Case {
    const char* name;
    std::string body;
  };
  std::string full = ConfigBody("cut");
  // The added lengths cut right behind a token: 24 is the key's 22 characters plus its two quotes,
  // and 10 is the whole of att-secret, so the bad byte follows the complete value.
  const std::vector<Case> cases = {
      {"cut inside a string", CutInsideTheSecret()},
      {"cut after a key", full.substr(0, full.find("\"attribution_api_secret\"") + 24)},
      {"cut inside an escape", R"({"settings":{"attribution_api_secret":"att-\u00)"},
      {"bad byte after the secret", full.substr(0, full.find("att-secret") + 10) + "\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* source : {"download", "cached", "packed"}) {
      SCOPED_TRACE(source);
      ResetKit();
      Quorvik::SavedData::Init();
      AppConfig::packed_config_path = packed;
      std::string source_name = source;
      kiln::WriteFileAtomic(packed, source_name == "packed" ? c.body : "");
      // A cache file left by an earlier round would be a second source, so it is removed unless
      // the cache is the one being tried.
      if (source_name == "cached") WriteCache(c.body);
      else std::remove(AppConfig::CachePath().c_str());
      server.Set("/a/", {200, source_name == "download" ? c.body : "", false});
      server.Set("/b/", {404, "", false});
      UseLoopbackServers();
      log.Clear();
      AppConfig::Init();
      Frames(3);
      // The short prefix also catches a secret that was logged only in part, such as "att-sec".
      EXPECT_EQ(log.Count("att-"), 0);
      EXPECT_EQ(log.Count("last read"), 0);
      EXPECT_GE(log.Count("AppConfig: Failed to initialize AppConfig with error: "), 1);
      // Both counts must agree, so each error line has to continue with the place computed by
      // ParseErrorPlace. A line with other wording would raise only the second count.
      EXPECT_EQ(log.Count("AppConfig: Failed to initialize AppConfig with error: " +
                          Quorvik::ParseErrorPlace(c.body)),
                log.Count("AppConfig: Failed to initialize AppConfig with error: "));
    }
  }
}

TEST_F(ConfigTest, OfflineTheCachedCopyIsTakenInTheFirstFrame) {
  kiln::Application::SetInternetReachable(false);  // what the player's --offline sets
  WriteCache(ConfigBody("cached"));
  UseLoopbackServers();
  AppConfig::Init();
  // One frame has to cover both server failures and the step to the cache.
  Frame();
  EXPECT_EQ(AppConfig::info.bundle_id, "cached");
  EXPECT_EQ(log.Count("Config failed to load"), 2);  // each server once
  EXPECT_EQ(log.Count("Config loaded from: cached"), 1);
}

}  // namespace
}  // namespace QuorvikTest
