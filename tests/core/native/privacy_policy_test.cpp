// The privacy-policy screens: the page chosen from the configuration, the offline page, the
// network-error path, and the no-connection popup and the policy button through scripted touches.
#include "core/app_config.h"
#include "core/privacy_policy.h"
#include "core/privacy_policy_controller.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "tests/core/native/native_fixture.h"

namespace QuorvikTest {
namespace {

using Quorvik::AppConfig;
using Quorvik::PrivacyPolicyController;

// The tests compare this address as exact text, both in the browser's recorded calls and in the
// url of the page that ended up open.
const std::string kOffline = "file:///android_asset/PrivacyPolicy/PrivacyPolicyNoWifi.html";

class PrivacyPolicyTest : public NativeTest {
 protected:
  // A camera showing 10 world units across the 768 pixels of the screen's height.
  static void MakeCamera() {
    kiln::GameObject* cam = kiln::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position({0, 0, -10});
    // orthographicSize is half of the visible height, so 5 gives the 10 units that Screen counts
    // on. Changing it here without changing the factor in Screen would make the taps miss their
    // boxes.
    cam->AddComponent<kiln::Camera>()->orthographicSize = 5;
  }
  // Screen pixels of a world point for that camera.
  static kiln::Vector2 Screen(float x, float y) { return {512 + x * 76.8f, 384 + y * 76.8f}; }
  // A box reaches 0.75 units to each side of its centre. The popup's parts stand 2 units apart,
  // which leaves a gap of 0.5 between neighbours, so a tap on one centre touches a single box. A
  // null parent leaves the object at the top level.
  static kiln::GameObject* Box(const char* name, kiln::Transform* parent, float x, float y) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->set_position({x, y, 0});
    go->AddComponent<kiln::BoxCollider2D>()->set_size({1.5f, 1.5f});
    return go;
  }
  // The press state lasts 0.3 s and does not loop, so it comes to an end that the popup's buttons
  // can wait for. The tests run 25 frames after a tap to get past it.
  static void AddPressAnimation(kiln::GameObject* go) {
    auto* a = go->AddComponent<kiln::Animator>();
    a->states = {kiln::AnimatorState{.name = "idle", .loop = true}, kiln::AnimatorState{.name = "press", .length = 0.3f}};
    a->defaultState = "idle";
  }
  // The no-connection popup: background, panel and the two buttons side by side.
  static kiln::GameObject* MakePopup() {
    kiln::GameObject* root = kiln::GameObject::Create("PrivacyPolicyPopup");
    Box(Quorvik::PrivacyPolicyPopupController::BACKGROUND_NAME, root->transform(), -4, 0);
    Box(Quorvik::PrivacyPolicyPopupController::MAIN_NAME, root->transform(), -2, 0);
    AddPressAnimation(Box(Quorvik::PrivacyPolicyPopupController::BTN_CLOSE_NAME, root->transform(), 0, 0));
    AddPressAnimation(Box(Quorvik::PrivacyPolicyPopupController::BTN_TRY_AGAIN_NAME, root->transform(), 2, 0));
    // The controller is added after its children, which carry the names from its own constants,
    // and one frame then runs so that it has started before a test taps anything.
    root->AddComponent<Quorvik::PrivacyPolicyPopupController>();
    Frames(1);
    return root;
  }
  void TapWorld(float x, float y) {
    kiln::Vector2 p = Screen(x, y);
    Tap(p.x, p.y);
  }
  std::string DefaultUrl() const { return PrivacyPolicyController::DEFAULT_URL_QUORVIK; }
};

TEST_F(PrivacyPolicyTest, ThePageComesFromTheConfigurationOrTheAccount) {
  struct Case {
    std::string link;
    int account;
    std::string expected;
    bool refused;  // one log line
  };
  std::vector<Case> cases = {
      {"https://example.org/privacy", 0, "https://example.org/privacy", false},
      {"http://example.org/privacy", 2, "http://example.org/privacy", false},
      {"HTTPS://EXAMPLE.ORG/P", 0, "HTTPS://EXAMPLE.ORG/P", false},
      {"", 1, PrivacyPolicyController::DEFAULT_URL_FERNLOWE, false},
      {"", 2, PrivacyPolicyController::DEFAULT_URL_HARROWFIELD, false},
      {"", 3, PrivacyPolicyController::DEFAULT_URL_ASHGROVE, false},
      {"", 0, PrivacyPolicyController::DEFAULT_URL_QUORVIK, false},
      {"", 7, PrivacyPolicyController::DEFAULT_URL_QUORVIK, false},
      {"javascript:alert(1)", 2, PrivacyPolicyController::DEFAULT_URL_HARROWFIELD, true},
      {"file:///data/data/com.quorvik.app/saved_data.json", 0, PrivacyPolicyController::DEFAULT_URL_QUORVIK, true},
      {"intent://scan/#Intent;scheme=zxing;end", 0, PrivacyPolicyController::DEFAULT_URL_QUORVIK, true},
      {"ftp://example.org/p", 0, PrivacyPolicyController::DEFAULT_URL_QUORVIK, true},
      {"httpsx://example.org", 0, PrivacyPolicyController::DEFAULT_URL_QUORVIK, true},
  };
  for (const Case& c : cases) {
    AppConfig::settings.privacy_policy_link = c.link;
    AppConfig::account = c.account;
    // Cleared for each case, so that the count below belongs to this link alone.
    log.Clear();
    EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(), c.expected) << c.link;
    EXPECT_EQ(log.Count("privacy_policy_link is not an http or https address"), c.refused ? 1 : 0) << c.link;
  }
}

TEST_F(PrivacyPolicyTest, OnlineTheWebPageOpensAndLosesItsNavigation) {
  PrivacyPolicyController::Show();
  EXPECT_TRUE(PrivacyPolicyController::state);
  PrivacyPolicyController::Show();  // already up: nothing
  Settle();
  // The page opens without navigation, and a second call sets the display options once it has
  // loaded. Comparing the whole list also proves that the repeated Show added no openURL.
  EXPECT_EQ(browser->calls(), (std::vector<std::string>{"openURL " + DefaultUrl() + " nav=0 input=0", "setDisplayOptions nav=0 input=0"}));
  // Closing the browser is what resets the state; until then a further Show does nothing.
  Quorvik::IABrowser::QuorInAppBrowser::instance().CloseBrowser();
  Settle();
  EXPECT_FALSE(PrivacyPolicyController::state);
  browser->ClearCalls();
  PrivacyPolicyController::Show();  // once closed, it opens again
  Settle();
  EXPECT_EQ(browser->calls().size(), 2u);
}

// The whole call list is compared, so this also proves that no setDisplayOptions call follows for
// the packed page, which is why its navigation stays on.
TEST_F(PrivacyPolicyTest, OfflineThePackedPageOpensWithNavigation) {
  kiln::Application::SetInternetReachable(false);
  PrivacyPolicyController::Show();
  Settle();
  EXPECT_EQ(browser->calls(), (std::vector<std::string>{"openURL " + kOffline + " nav=1 input=0"}));
  kiln::android::BrowserPage page = browser->page();
  EXPECT_EQ(page.url, kOffline);
  EXPECT_NE(page.text.find("No internet connection"), std::string::npos) << page.text;
  EXPECT_TRUE(page.options.navigation_enabled) << "a local page keeps its navigation";
}

// The error decides whether the offline page replaces the web page. ERR_CONNECTION_ABORTED brings
// it and ERR_ABORTED does not, so a match on the word "ABORTED" would be too wide.
TEST_F(PrivacyPolicyTest, NetworkErrorsBringTheOfflinePage) {
  struct Case {
    const char* error;
    bool offline_page;
  };
  std::vector<Case> cases = {{"net::ERR_INTERNET_DISCONNECTED", true}, {"net::ERR_NAME_NOT_RESOLVED", true},
                             {"net::ERR_CONNECTION_TIMED_OUT", true},  {"net::ERR_CONNECTION_ABORTED", true},
                             {"net::ERR_SSL_PROTOCOL_ERROR", false},   {"net::ERR_ABORTED", false}};
  for (const Case& c : cases) {
    // Each case needs a controller with no page up, or its Show would be ignored as a repeat.
    Quorvik::KitServices::ResetAllForTests();
    browser->ClearScripts();
    browser->ScriptError(DefaultUrl(), c.error);
    browser->ClearCalls();
    PrivacyPolicyController::Show();
    Settle();
    // No setDisplayOptions is expected in either outcome, because the web page failed to load.
    // With an offline page the failed one is closed first, then the packed one opens.
    std::vector<std::string> expected = {"openURL " + DefaultUrl() + " nav=0 input=0"};
    if (c.offline_page) {
      expected.push_back("closeBrowser");
      expected.push_back("openURL " + kOffline + " nav=1 input=0");
    }
    EXPECT_EQ(browser->calls(), expected) << c.error;
    // The browser answers from its own thread; waiting here keeps this case's work out of the next
    // one's call list.
    browser->WaitIdle();
  }
}

TEST_F(PrivacyPolicyTest, ThePolicyButtonOpensItOnATouch) {
  MakeCamera();
  Box("btn_privacy", nullptr, 3, -3)->AddComponent<Quorvik::PrivacyPolicy>();
  Frames(1);
  // The button's box spans 2.25 to 3.75 across and -3.75 to -2.25 up, so a tap at (0, 3) is well
  // outside it.
  TapWorld(0, 3);  // beside it
  EXPECT_TRUE(browser->calls().empty());
  TapWorld(3, -3);
  // The page's "loaded" answer comes from the browser's thread, so whether its display-options
  // call has followed yet depends on timing: wait for it, then both are there in order.
  browser->WaitIdle();
  Frames(2);
  ASSERT_EQ(browser->calls().size(), 2u);
  EXPECT_EQ(browser->calls()[0], "openURL " + DefaultUrl() + " nav=0 input=0");
  // rfind with position 0 looks at the start of the text alone, so a result of 0 means "begins
  // with".
  EXPECT_EQ(browser->calls()[1].rfind("setDisplayOptions ", 0), 0u) << browser->calls()[1];
}

TEST_F(PrivacyPolicyTest, TheTryAgainButtonOpensThePolicyAfterItsAnimation) {
  MakeCamera();
  kiln::GameObject* popup = MakePopup();
  TapWorld(-2, 0);  // the panel keeps its clicks
  EXPECT_FALSE(popup->destroyed());
  // The tap starts the press animation; opening the policy and ending the popup both come after
  // it, which is why nothing has changed yet.
  TapWorld(2, 0);
  EXPECT_TRUE(browser->calls().empty()) << "the policy waits for the button's animation";
  EXPECT_FALSE(popup->destroyed());
  Frames(25);
  ASSERT_FALSE(browser->calls().empty());
  EXPECT_EQ(browser->calls()[0], "openURL " + DefaultUrl() + " nav=0 input=0");
  // Looked up by name, since the object behind the popup pointer is expected to be gone by now.
  EXPECT_EQ(kiln::GameObject::Find("PrivacyPolicyPopup"), nullptr);
}

TEST_F(PrivacyPolicyTest, TheCloseButtonAndTheBackgroundEndThePopup) {
  MakeCamera();
  MakePopup();
  TapWorld(0, 0);
  // The close button plays its animation first, so the popup outlives the tap and ends within the
  // next 25 frames.
  EXPECT_NE(kiln::GameObject::Find("PrivacyPolicyPopup"), nullptr);
  Frames(25);
  EXPECT_EQ(kiln::GameObject::Find("PrivacyPolicyPopup"), nullptr);
  MakePopup();
  // The background has no animation to wait for: the popup is gone as soon as the tap returns,
  // without extra frames.
  TapWorld(-4, 0);
  EXPECT_EQ(kiln::GameObject::Find("PrivacyPolicyPopup"), nullptr);
  EXPECT_TRUE(browser->calls().empty());
}

}  // namespace
}  // namespace QuorvikTest
