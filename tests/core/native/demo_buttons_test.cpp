// The demo's privacy and grown-ups buttons, the parental gate and the page view of the first play
// scene (assets/scenes/garden.json), played through scripted touches on the simulated Android
// environment, as `--platform Android` runs of the player show them.
#include <fstream>

#include "core/parental_gate.h"
#include "core/privacy_policy_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "tests/core/native/native_fixture.h"

namespace QuorvikTest {
namespace {

class DemoButtonsTest : public NativeTest {
 protected:
  void SetUp() override {
    // The base goes first: it resets the player loop and the services, which the scene loaded
    // below has to find in their fresh state.
    NativeTest::SetUp();
    kiln::Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/assets");
    std::ifstream in(std::string(KILN_SOURCE_DIR) + "/assets/scenes/garden.json");
    kiln::Json garden = kiln::Json::parse(in);
    // The scene's camera and the native layer's objects; the rest needs the scene framework.
    kiln::Json objects = kiln::Json::array();
    for (const kiln::Json& o : garden["objects"]) {
      std::string name = o.value("name", "");
      if (name == "btn_privacy_policy" || name == "btn_grown_ups" || name == "ParentalGateCanvas" || name == "BrowserPageView")
        objects.push_back(o);
      if (name == "camera") {
        kiln::Json camera = o;
        // Keeps only the camera object's first component. The tests need that one to be the Camera
        // itself, since TapWorld projects through Camera::main().
        camera["components"] = kiln::Json::array({o["components"][0]});
        objects.push_back(camera);
      }
    }
    // Four named objects and the camera. Renaming one of them in garden.json stops the test here
    // and not at a later null pointer.
    ASSERT_EQ(objects.size(), 5u);
    ASSERT_NE(kiln::SceneManager::LoadSceneFromJson({{"objects", objects}}, "garden"), nullptr);
    kiln::Canvas::UpdateAllLayouts();
    Frames(2);
  }
  // World point -> screen pixels through the scene's camera.
  static void TapWorld(float x, float y) {
    kiln::Vector3 s = kiln::Camera::main()->WorldToScreenPoint({x, y, 0});
    Tap(s.x, s.y);
  }
  // Looks through the page view's children, which finds the panel while it is inactive too; gives
  // null when there is no such child.
  static kiln::GameObject* Panel() {
    kiln::GameObject* view = kiln::GameObject::Find("BrowserPageView");
    for (kiln::Transform* child : view->transform()->children())
      if (child->gameObject()->name == "browser_panel") return child->gameObject();
    return nullptr;
  }
  static std::string Body() { return kiln::GameObject::Find("browser_body")->GetComponent<kiln::Text>()->text; }
  // Settle lets the browser's thread finish and delivers its callbacks; the two further frames
  // give the page view time to act on them.
  void Wait() {
    Settle();
    Frames(2);
  }
};

TEST_F(DemoButtonsTest, ThePrivacyButtonShowsThePolicyAndItsPageViewCloses) {
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->activeSelf());
  // The scene's buttons are placed in world units and go through the camera, whereas the page view
  // and the gate are tapped in screen pixels.
  TapWorld(-4.3f, -3.35f);
  Wait();
  ASSERT_TRUE(Panel()->activeSelf());
  EXPECT_NE(Body().find("Page at " + Quorvik::PrivacyPolicyController::DEFAULT_URL_QUORVIK), std::string::npos) << Body();
  // Screen pixels count from the bottom left, so this is (949, 738): 75 in from the right edge and
  // 30 below the top.
  Tap(1024 - 75, 768 - 30);  // the page view's close button
  Wait();
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_FALSE(Quorvik::PrivacyPolicyController::state);
}

TEST_F(DemoButtonsTest, OfflineThePrivacyButtonShowsThePackedPage) {
  // Must come before the tap, as the choice between the web page and the packed one is made when
  // the button is pressed.
  kiln::Application::SetInternetReachable(false);
  TapWorld(-4.3f, -3.35f);
  Wait();
  ASSERT_TRUE(Panel()->activeSelf());
  EXPECT_NE(Body().find("No internet connection"), std::string::npos) << Body();
  EXPECT_EQ(log.Count("[browser] showing file:///android_asset/PrivacyPolicy/PrivacyPolicyNoWifi.html"), 1);
}

TEST_F(DemoButtonsTest, TheGrownUpsButtonOpensItsPageBehindTheGate) {
  auto* gate = kiln::GameObject::Find("ParentalGate")->GetComponent<Quorvik::ParentalGate>();
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->isShowing());
  TapWorld(-2.75f, -3.35f);
  // Sixty fixed steps of 1/60 s make one second, enough for the gate to grow to full size so that
  // its buttons lie where the taps below expect them.
  Frames(60);
  ASSERT_TRUE(gate->isShowing());
  int right = -1;
  for (int i = 0; i < 4; ++i)
    if (gate->answersObj[i]->GetComponentInChildren<kiln::Text>(true)->text == std::to_string(gate->result)) right = i;
  ASSERT_GE(right, 0);
  int wrong = right == 0 ? 1 : 0;
  // The answer buttons start 195 pixels left of the screen's middle and are 130 apart: index 0 is
  // at x 317 and index 1 at 447, both at y 334.
  Tap(512 - 195 + 130 * wrong, 384 - 50);
  EXPECT_FALSE(gate->isShowing());
  EXPECT_EQ(log.Count("ParentalGatePageLink: wrong answer at btn_grown_ups"), 1);
  // A wrong answer must not reach the browser at all. This also makes front() below the call that
  // the right answer caused.
  EXPECT_TRUE(browser->calls().empty());
  TapWorld(-2.75f, -3.35f);
  Frames(60);
  // Each opening asks a new question, so the right button has to be looked up again.
  for (int i = 0; i < 4; ++i)
    if (gate->answersObj[i]->GetComponentInChildren<kiln::Text>(true)->text == std::to_string(gate->result)) right = i;
  Tap(512 - 195 + 130 * right, 384 - 50);
  Wait();
  EXPECT_EQ(browser->calls().front(), "openURL file:///android_asset/Parents/ForParents.html nav=1 input=0");
  ASSERT_TRUE(Panel()->activeSelf());
  EXPECT_NE(Body().find("For grown-ups"), std::string::npos) << Body();
}

TEST_F(DemoButtonsTest, OnTheDesktopTheButtonsFindNoBrowser) {
  kiln::android::AndroidEnvironment::SetPresent(std::nullopt);
  // Rebuilds the services after the switch; the ones made in SetUp were bound while the
  // environment was present.
  Quorvik::KitServices::ResetAllForTests();
  TapWorld(-4.3f, -3.35f);
  Wait();
  EXPECT_TRUE(browser->calls().empty());
  EXPECT_FALSE(Panel()->activeSelf());
}

}  // namespace
}  // namespace QuorvikTest
