// The hub's privacy flags: their saved values, the configuration's overrides and the optional
// privacy-waiting mode in which the hub reads the configuration only after the game has
// collected the player's answers.
#include "ads/ad_services.h"

#include "ads/ad_console_hook.h"
#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/platform/debug.h"

namespace Quorvik {

namespace {
// Needs has_data, so until a configuration has arrived the player's answers take effect as given.
bool OverridesAge() {
  return AppConfig::has_data && AppConfig::settings.override_privacy_comp && AppConfig::settings.override_age_settings;
}
bool OverridesData() {
  return AppConfig::has_data && AppConfig::settings.override_privacy_comp && AppConfig::settings.override_data_settings;
}
}  // namespace

// A key that was never saved leaves its field as it stands, so a first run keeps the defaults.
void AdServices::ReadPrivacySettings() {
  if (SavedData::HasKey(KEY_AGE_OVER_LIMIT)) age_over_kids_protection_limit = SavedData::GetInt(KEY_AGE_OVER_LIMIT, 0) > 0;
  if (SavedData::HasKey(KEY_CONSENT)) consent_to_collect_data = SavedData::GetInt(KEY_CONSENT, 0) > 0;
  if (SavedData::HasKey(KEY_AGE)) user_age = SavedData::GetInt(KEY_AGE, 1);
  if (SavedData::HasKey(KEY_PRIVACY_COLLECTED))
    is_privacy_settings_collected = SavedData::GetInt(KEY_PRIVACY_COLLECTED, 0) > 0;
}

// Writes the live fields directly, so an override by itself leaves the player's saved answers
// alone.
void AdServices::ApplyPrivacyOverrides() {
  const AppConfigSettings& settings = AppConfig::settings;
  if (settings.override_privacy_comp) {
    if (settings.override_age_settings) {
      age_over_kids_protection_limit = false;
      user_age = 1;
    }
    if (settings.override_data_settings) consent_to_collect_data = false;
  }
  // A child cannot consent.
  if (!age_over_kids_protection_limit && consent_to_collect_data) {
    // Cleared directly first, because the setter returns early when changes are not allowed and
    // skips the field under a data override. When changes are allowed, the call also saves the
    // refusal and refreshes the console.
    consent_to_collect_data = false;
    SetDataCollectionConsent(false);
  }
}

// Has to come before Init, which moves a disabled hub on to loading and so makes this call refuse.
// While the lock is set, Update does not read the configuration even after the answers are in.
void AdServices::WaitForPrivacySettings(bool lock) {
  if (ad_services_initialized || state != STATE_DISABLED) {
    kiln::Debug::Log("AdServices.WaitForPrivacySettings: Failed to initialize.");
    return;
  }
  is_privacy_init_locked = lock;
  allow_to_change_privacy_settings = true;
  state = STATE_WAITING_FOR_PRIVACY_SETTINGS;
  kiln::Debug::Log("AdServices.WaitForPrivacySettings: Initialized successfully!");
}

// An override holds the live value but the answer is still saved. The age setter works alike: with
// the override on, SetUserAge(12) saves 12 and leaves user_age as it was.
void AdServices::SetAgeOverKidsProtectionLimit(bool over) {
  if (!allow_to_change_privacy_settings) return;
  if (!OverridesAge()) age_over_kids_protection_limit = over;
  SavePrivacyAgeSetting(over);
}

void AdServices::SetDataCollectionConsent(bool consent) {
  if (!allow_to_change_privacy_settings) return;
  if (!OverridesData()) consent_to_collect_data = consent;
  SaveDataCollectionConsentSetting(consent);
  AdConsoleHook::Current()->UpdateAdsTabInfo();
}

void AdServices::SetUserAge(int age) {
  if (!allow_to_change_privacy_settings) return;
  if (!OverridesAge()) user_age = age;
  SaveUserAge(age);
  AdConsoleHook::Current()->UpdateAdsTabInfo();
}

// Lets a waiting hub go on at its next Update, if the configuration is loaded and the lock is off.
// Being saved, it spares the player the wait on later runs.
void AdServices::PrivacySettingsCollected() {
  if (!allow_to_change_privacy_settings) return;
  is_privacy_settings_collected = true;
  SavePrivacySettingsCollected(true);
}

void AdServices::SavePrivacyAgeSetting(bool over) { SavedData::SetInt(KEY_AGE_OVER_LIMIT, over ? 1 : 0); }
void AdServices::SaveDataCollectionConsentSetting(bool consent) { SavedData::SetInt(KEY_CONSENT, consent ? 1 : 0); }
void AdServices::SaveUserAge(int age) { SavedData::SetInt(KEY_AGE, age); }
void AdServices::SavePrivacySettingsCollected(bool collected) { SavedData::SetInt(KEY_PRIVACY_COLLECTED, collected ? 1 : 0); }

}  // namespace Quorvik
