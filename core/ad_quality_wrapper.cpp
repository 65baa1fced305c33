/*
 * Starts the ad-quality service and makes sure the configuration leaves LOADING whether the
 * service succeeds, fails or stays silent. Init sets a deadline and hands the service a callback;
 * the callback and the deadline checked in Update both end in AppConfig::MarkLoaded.
 */
#include "core/ad_quality_wrapper.h"

#include <memory>
#include <mutex>

#include "core/app_config.h"
#include "core/kit_service.h"
#include "core/saved_data.h"
#include "engine/platform/debug.h"
#include "engine/platform/tasks.h"
#include "engine/routine/time.h"

namespace Quorvik {

namespace {
// Guards the shared generator, which is not thread-safe by itself.
std::mutex random_mutex;
std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}
}  // namespace

void AdQualityCallback::adQualitySdkInitSuccess() { SetAppConfigLoaded(); }

void AdQualityCallback::adQualitySdkInitFailed(kiln::AdQualityInitError error, const std::string& errorMessage) {
  kiln::Debug::Log(std::string("Ad Quality Sdk Init Failed: ") + kiln::AdQualityInitErrorName(error) +
                   ", error: " + errorMessage);
  // A failure completes the configuration just as success does, without waiting for the deadline.
  SetAppConfigLoaded();
}

void AdQualityCallback::SetAppConfigLoaded() { AppConfig::MarkLoaded(); }

std::string AdQualityWrapper::RandomString(int length) {
  const std::string chars = USER_ID_CHARACTERS;
  // Both bounds are inclusive, hence size() - 1.
  std::uniform_int_distribution<size_t> pick(0, chars.size() - 1);
  std::lock_guard lock(random_mutex);
  std::string out;
  for (int i = 0; i < length; ++i) out += chars[pick(Random())];
  return out;
}

void AdQualityWrapper::Init() {
  if (initialized.load()) return;
  const std::string& key = AppConfig::settings.adquality_app_key;
  if (key.empty()) {
    // Nothing to start: the configuration is complete now. (The key itself is never logged.)
    kiln::Debug::Log("AdQualityWrapper.Init: the ad-quality app key is null or empty");
    // initialized stays false here, so a later Init with a key can still start the service.
    AppConfig::state.store(AppConfig::STATE_LOADED);
    return;
  }
  std::string user_id;
  if (SavedData::HasKey(USER_ID_KEY)) {
    user_id = SavedData::GetString(USER_ID_KEY, "123");
  } else {
    // Drawn once and saved, so later runs report the same user.
    user_id = RandomString(10);
    SavedData::SetString(USER_ID_KEY, user_id);
  }
  kiln::AdQualityConfig config;
  config.user_id = user_id;
  config.listener = std::make_shared<AdQualityCallback>();
  config.test_mode = false;
  auto sdk = kiln::AdQualitySdk::Current();
  sdk->SetUserConsent(false);
  // The flag and the deadline are set before Initialize, since the answer may arrive at any moment
  // after it.
  initialized.store(true);
  timeout_at = kiln::Time::realtimeSinceStartupAsDouble() + TIMEOUT_SECONDS;
  sdk->Initialize(key, config);
}

void AdQualityWrapper::TimeOut() { AppConfig::MarkLoaded(); }

void AdQualityWrapper::Update() {
  if (timeout_at < 0 || kiln::Time::realtimeSinceStartupAsDouble() < timeout_at) return;
  // Cleared first, so only one time-out is handed over. An Init at 12.0 s is due at the first
  // Update from 17.0 s on, even if the service has already answered.
  timeout_at = -1;
  kiln::Tasks::Run([] { TimeOut(); });
}

void AdQualityWrapper::ResetForTests() {
  initialized.store(false);
  timeout_at = -1;
}

}  // namespace Quorvik

// Registers only a reset; Init reads its key from AppConfig::settings and must be called once
// those are filled.
QUORVIK_KIT_SERVICE(AdQualityWrapper, {.name = "AdQualityWrapper", .order = 210, .reset = [] { Quorvik::AdQualityWrapper::ResetForTests(); }})
