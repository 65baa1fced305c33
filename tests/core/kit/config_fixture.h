#pragma once
// The kit fixture with loopback configuration servers: both server addresses point at one
// loopback server under "/a/" and "/b/" (or at a closed port), the packed copy lives in the
// test's folder, and Frame() runs one engine frame and the configuration's own step.
#include <sys/stat.h>

#include <string>

#include "core/app_config.h"
#include "core/file_wrapper.h"
#include "core/saved_data.h"
#include "core/web_analytics.h"
#include "engine/platform/files.h"
#include "engine/platform/web_request.h"
#include "engine/scene/player_loop.h"
#include "tests/core/kit/kit_fixture.h"
#include "tests/core/kit/loopback_server.h"

namespace QuorvikTest {

// A good configuration body; `bundle` names where it came from.
inline std::string ConfigBody(const std::string& bundle, const std::string& production_app_id = "77") {
  return R"({"info":{"bundle_id":")" + bundle + R"(","production_app_id":")" + production_app_id +
         R"(","country":"DE"},"settings":{"adquality_app_key":"aq-secret-key","attribution_api_key":"att-key",)"
         R"("attribution_api_secret":"att-secret","ga_id":"UA-1","ga_disabled_countries":"zz","ads_enabled":false}})";
}

class ConfigTest : public KitTest {
 protected:
  static constexpr const char* CLOSED = "http://127.0.0.1:1/";

  void SetUp() override {
    KitTest::SetUp();
    Quorvik::SavedData::Init();
    packed = root + "/assets/config/app_config.android";
    Quorvik::AppConfig::packed_config_path = packed;
  }

  // Points the two configuration servers at these bases.
  void Servers(const std::string& first, const std::string& second) {
    Quorvik::AppConfigEndpoints e;
    e.config_url_1 = first;
    e.config_url_2 = second;
    e.web_analytics_url = server.Url();
    Quorvik::AppConfig::endpoints_override = e;
  }
  void UseLoopbackServers() { Servers(server.Url() + "/a/", server.Url() + "/b/"); }
  void WritePacked(const std::string& body) { ASSERT_TRUE(kiln::WriteFileAtomic(packed, body)); }
  void WriteCache(const std::string& body) { ASSERT_TRUE(kiln::WriteFileAtomic(Quorvik::AppConfig::CachePath(), body)); }
  std::string Cache() const { return ReadText(Quorvik::AppConfig::CachePath()); }

  // One frame; with `settle` the requests in flight end before it returns.
  void Frame(bool settle = true) {
    kiln::PlayerLoop::Frame();
    Quorvik::AppConfig::Update();
    if (settle) kiln::Http::WaitAll(5);
  }
  void Frames(int n, bool settle = true) {
    for (int i = 0; i < n; ++i) Frame(settle);
  }
  // Frames until the file writes have landed and their callbacks ran.
  void SettleFiles() {
    Quorvik::FileWrapper::WaitForIdle(10);
    Frames(2);
  }
  // Waits (real time, a little) for a worker to change the state.
  bool WaitForState(int state, double seconds = 5) {
    for (int i = 0; i < seconds * 500; ++i) {
      if (Quorvik::AppConfig::state.load() == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Quorvik::AppConfig::state.load() == state;
  }
  static int Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return st.st_mode & 0777;
  }

  LoopbackServer server;
  std::string packed;
};

}  // namespace QuorvikTest
