/*
 * Mirrors the simulated browser library into a UI panel by polling: each Update fetches the
 * current page and copies its state, so no open or close notification is needed. Every UI
 * reference may be left unset.
 */
#include "core/browser_page_view.h"

#include "core/in_app_browser.h"
#include "engine/android/android_environment.h"
#include "engine/android/browser_library.h"

namespace Quorvik {

namespace {

// The simulated library's page, or a closed page when the simulation is not what runs.
kiln::android::BrowserPage CurrentPage() {
  if (!kiln::android::AndroidEnvironment::present()) return {};
  // The cast gives null for any other library, which then counts as a closed page.
  auto simulated = std::dynamic_pointer_cast<kiln::android::SimulatedBrowserLibrary>(kiln::android::BrowserLibrary::Current());
  return simulated ? simulated->page() : kiln::android::BrowserPage{};
}

}  // namespace

void BrowserPageView::Awake() {
  if (closeButton) closeButton->onClick.AddListener([] { IABrowser::QuorInAppBrowser::instance().CloseBrowser(); });
  if (panel) panel->SetActive(false);
}

void BrowserPageView::Update() {
  kiln::android::BrowserPage page = CurrentPage();
  // SetActive is called only when the state changes, not on every frame.
  if (panel && panel->activeSelf() != page.open) panel->SetActive(page.open);
  if (!page.open) return;
  if (title) title->text = page.url;
  if (body) body->text = page.text.empty() ? "Loading..." : page.text;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::BrowserPageView)
