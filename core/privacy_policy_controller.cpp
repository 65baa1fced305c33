/*
 * Runs one policy page at a time through the browser's events. Show sets state, subscribes three
 * handlers and opens a page; a network error swaps in the offline page, and the first web page to
 * load ends the load handling and turns navigation off. The close handler stays subscribed after
 * that, because it clears state and so lets Show work again.
 */
#include "core/privacy_policy_controller.h"

#include <algorithm>
#include <cctype>

#include "core/app_config.h"
#include "core/kit_service.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"

namespace Quorvik {

using IABrowser::QuorInAppBrowser;

namespace {

bool IsWebAddress(const std::string& link) {
  std::string head = link.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Removes an earlier subscription of the handler, then subscribes it: exactly once.
template <class List, class Handler>
void Resubscribe(List& list, int& id, Handler handler) {
  // An id of 0 stands for no subscription, so there is nothing to remove the first time.
  if (id) list.Remove(id);
  id = list.Add(std::move(handler));
}

template <class List>
void Unsubscribe(List& list, int& id) {
  if (id) list.Remove(id);
  id = 0;
}

}  // namespace

bool PrivacyPolicyController::IsNetworkError(const std::string& error) {
  // The whole text must match; after any other error the browser is left as it is.
  return error == "net::ERR_INTERNET_DISCONNECTED" || error == "net::ERR_NAME_NOT_RESOLVED" ||
         error == "net::ERR_CONNECTION_TIMED_OUT" || error == "net::ERR_CONNECTION_ABORTED";
}

std::string PrivacyPolicyController::GetPrivacyPolicyURL() {
  const std::string& link = AppConfig::settings.privacy_policy_link;
  // A usable link wins over the account. An unusable one is logged and falls through to the
  // account's default page, as an empty one does without a log line.
  if (!link.empty()) {
    if (IsWebAddress(link)) return link;
    kiln::Debug::LogWarning(
        "PrivacyPolicyController::GetPrivacyPolicyURL: privacy_policy_link is not an http or https address; "
        "the account's default page opens");
  }
  switch (AppConfig::account) {
    case AppConfig::ACCOUNT_FERNLOWE: return DEFAULT_URL_FERNLOWE;
    case AppConfig::ACCOUNT_HARROWFIELD: return DEFAULT_URL_HARROWFIELD;
    case AppConfig::ACCOUNT_ASHGROVE: return DEFAULT_URL_ASHGROVE;
    default: return DEFAULT_URL_QUORVIK;
  }
}

void PrivacyPolicyController::Show() {
  // A repeated call while a page is up does nothing, so it neither reopens the page nor subscribes
  // again.
  if (state) return;
  state = true;
  QuorInAppBrowser& browser = QuorInAppBrowser::instance();
  // The handlers are in place before a page is opened, so an event raised during opening is not
  // missed.
  Resubscribe(browser.BrowserFinishedLoadingWithErrorEvent, error_subscription_,
              [](std::string url, std::string error) { OnBrowserFinishedLoadingWithError(url, error); });
  Resubscribe(browser.BrowserFinishedLoadingEvent, loaded_subscription_, [](std::string url) { OnBrowserFinishedLoading(url); });
  Resubscribe(browser.BrowserClosedEvent, closed_subscription_, [] { OnBrowserClosed(); });
  if (kiln::Application::internetReachable())
    browser.OpenURL(GetPrivacyPolicyURL());
  else
    browser.OpenLocalFile(OFFLINE_PAGE, options_navigation_enabled);
}

void PrivacyPolicyController::OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error) {
  if (!IsNetworkError(error)) return;
  QuorInAppBrowser& browser = QuorInAppBrowser::instance();
  browser.CloseBrowser();
  browser.OpenLocalFile(OFFLINE_PAGE, options_navigation_enabled);
}

void PrivacyPolicyController::OnBrowserFinishedLoading(const std::string& url) {
  // A packed page leaves the handlers subscribed, so a move from the offline page to a web page is
  // still noticed here.
  if (url.find("file:///") != std::string::npos) return;
  QuorInAppBrowser& browser = QuorInAppBrowser::instance();
  // Once a web page has loaded, later load errors no longer replace it with the offline page.
  Unsubscribe(browser.BrowserFinishedLoadingWithErrorEvent, error_subscription_);
  Unsubscribe(browser.BrowserFinishedLoadingEvent, loaded_subscription_);
  browser.SetDisplayOptions(options_navigation_disabled);
}

void PrivacyPolicyController::OnBrowserClosed() {
  Unsubscribe(QuorInAppBrowser::instance().BrowserClosedEvent, closed_subscription_);
  state = false;
}

void PrivacyPolicyController::ResetForTests() {
  state = false;
  error_subscription_ = loaded_subscription_ = closed_subscription_ = 0;  // the browser's reset drops the lists
}

}  // namespace Quorvik

QUORVIK_KIT_SERVICE(PrivacyPolicyController, {.name = "PrivacyPolicyController", .order = 811,
                                              .reset = [] { Quorvik::PrivacyPolicyController::ResetForTests(); }})
