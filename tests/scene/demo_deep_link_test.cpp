// The demo's deep link kilngame://scene/open?name=<scene>: given at launch it becomes the scene
// the loader opens first; handed over while the game runs it changes to that scene. Names that
// are not scenes of the game leave the game where it is.
#include <gtest/gtest.h>

#include "core/deep_linking_manager.h"
#include "core/kit_service.h"
#include "engine/platform/deep_links.h"
#include "scene/coin_wallet.h"
#include "scene/level_progress.h"
#include "tests/scene/demo_fixture.h"

namespace VellumTest {
namespace {

class DemoDeepLinkTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    kiln::DeepLinks::ResetForTests();
    Quorvik::DeepLinking::DeepLinkingManager::ResetForTests();
  }
  void TearDown() override {
    kiln::DeepLinks::ResetForTests();
    DemoFixture::TearDown();
    // The game's kit services started with the loading scene; later tests expect them unstarted.
    Quorvik::KitServices::ResetAllForTests();
  }
  // The scenes the game shows, in order, over `frames` frames from the loading scene.
  std::vector<std::string> Play(int frames, const std::function<void(int frame)>& each = nullptr) {
    EXPECT_NE(kiln::SceneManager::LoadSceneNow(0), nullptr);
    std::vector<std::string> sequence = {ActiveName()};
    for (int frame = 0; frame < frames; ++frame) {
      if (each) each(frame);
      Frame();
      if (ActiveName() != sequence.back()) sequence.push_back(ActiveName());
    }
    return sequence;
  }
};

TEST_F(DemoDeepLinkTest, ALaunchLinkOpensItsSceneFirst) {
  kiln::DeepLinks::SetLaunchURL("kilngame://scene/open?name=pond");
  EXPECT_EQ(Play(600), (std::vector<std::string>{"loading", "pond"}));
  // The first scene after loading has its bars in the row at the top, not where the game
  // manager's Awake left them before the bars were awake.
  for (kiln::Component* bar : {Vellum::CoinWallet::component(), Vellum::LevelProgress::component()}) {
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->transform()->parent(), nullptr) << bar->gameObject()->name;
    EXPECT_NEAR(bar->transform()->position().y, 3.5f, 0.01f) << bar->gameObject()->name;
  }
}

TEST_F(DemoDeepLinkTest, ALinkWhileRunningChangesTheScene) {
  std::vector<std::string> sequence = Play(1200, [](int frame) {
    if (frame == 700) kiln::DeepLinks::RaiseActivated("kilngame://scene/open?name=meadow");
  });
  EXPECT_EQ(sequence, (std::vector<std::string>{"loading", "title", "meadow"}));
}

TEST_F(DemoDeepLinkTest, UnknownScenesAndOtherLinksLeaveTheGameAsItIs) {
  kiln::DeepLinks::SetLaunchURL("kilngame://scene/open?name=..%2Fsecret");
  std::vector<std::string> sequence = Play(900, [](int frame) {
    if (frame == 700) kiln::DeepLinks::RaiseActivated("kilngame://scene/open?name=loading");
    if (frame == 701) kiln::DeepLinks::RaiseActivated("kilngame://scene/close?name=pond");
    if (frame == 702) kiln::DeepLinks::RaiseActivated("kilngame://scene/open?name=pond&name=meadow");
  });
  EXPECT_EQ(sequence, (std::vector<std::string>{"loading", "title"}));
}

}  // namespace
}  // namespace VellumTest
