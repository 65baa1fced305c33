#pragma once
// PrivacyPolicyController: shows the privacy policy in the in-app browser: the configuration's
// privacy_policy_link (http and https addresses only) or the default page of the configuration's
// account, and the offline page packed with the game when there is no connection or the page
// fails to load for lack of network.
#include <string>

#include "core/in_app_browser.h"

namespace Quorvik {

class PrivacyPolicyController {
 public:
  static constexpr const char* OFFLINE_PAGE = "PrivacyPolicy/PrivacyPolicyNoWifi.html";
  // The load errors that mean "no network": the offline page replaces the failed page.
  static bool IsNetworkError(const std::string& error);

  // The default pages of the accounts (settings of the kit).
  static inline std::string DEFAULT_URL_QUORVIK = "https://www.quorvik.example/privacy-policy/embedded";
  static inline std::string DEFAULT_URL_FERNLOWE = "https://www.fernlowe.example/privacy-policy/embedded";
  static inline std::string DEFAULT_URL_HARROWFIELD = "https://help.harrowfield.example/en/privacy-policy";
  static inline std::string DEFAULT_URL_ASHGROVE = "https://ashgrove.example/privacy";

  static inline bool state = false;  // a policy page opened by Show is up
  static inline const IABrowser::DisplayOptions options_navigation_enabled{true, false};
  static inline const IABrowser::DisplayOptions options_navigation_disabled{false, false};

  static void Show();
  static std::string GetPrivacyPolicyURL();

  static void OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error);
  static void OnBrowserFinishedLoading(const std::string& url);
  static void OnBrowserClosed();

  static void ResetForTests();

 private:
  static inline int error_subscription_ = 0, loaded_subscription_ = 0, closed_subscription_ = 0;
};

}  // namespace Quorvik
