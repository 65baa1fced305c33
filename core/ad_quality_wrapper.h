#pragma once
// AdQualityWrapper: starts the ad-quality service once per process, as the last step of taking a
// configuration. Its answer, or a 5 s time-out, turns the configuration LOADED. The answer comes
// on the service's thread and the time-out runs on a worker, so the two race: the state change
// is one compare-and-set (AppConfig::MarkLoaded), and whichever comes second changes nothing.
#include <atomic>
#include <random>
#include <string>

#include "engine/sdk/ad_quality_sdk.h"

namespace Quorvik {

class AdQualityCallback : public kiln::AdQualityInitListener {
 public:
  void adQualitySdkInitSuccess() override;
  void adQualitySdkInitFailed(kiln::AdQualityInitError error, const std::string& errorMessage) override;
  static void SetAppConfigLoaded();
};

class AdQualityWrapper {
 public:
  static constexpr const char* USER_ID_KEY = "adquality_uid";
  static constexpr const char* USER_ID_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr double TIMEOUT_SECONDS = 5.0;

  static bool is_initialized() { return initialized.load(); }

  static void Init();
  static std::string RandomString(int length);
  // Marks the configuration LOADED when it is still LOADING (runs on a worker).
  static void TimeOut();
  // Once per frame (from AppConfig::Update): hands the time-out to a worker when it is due.
  // The delay is measured on the engine's real-time clock, so fixed-step runs are repeatable.
  static void Update();

  static void ResetForTests();

 private:
  static inline std::atomic<bool> initialized{false};
  static inline double timeout_at = -1;  // engine real time; -1 when no time-out is pending
};

}  // namespace Quorvik
