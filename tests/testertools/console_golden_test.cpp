// The console's pictures on its 640 x 480 screen compared with the committed goldens: the
// unlock field masking a typed password, the open window on the Ads tab, and the ad client's
// tab with a filter and a target campaign. The game-info line (clock and frame rate) is left
// out so that the pictures repeat.
#include <gtest/gtest.h>

#include "ads/quor_ads.h"
#include "console_fixture.h"
#include "engine/android/ad_client_library.h"
#include "engine/android/android_environment.h"
#include "engine/render/render_system.h"
#include "engine/scene/resources.h"
#include "golden_check.h"
#include "testertools/content_ads.h"
#include "testertools/content_quor_ads.h"

namespace Quorvik::test {
namespace {

class ConsoleGoldenTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    dc = MakeConsole();
  }
  void Render(const std::string& name) {
    if (dc->txtGameInfo) dc->txtGameInfo->text = "";
    dc->txtGameInfo = nullptr;
    PlayerLoop::Frames(1);
    kiln::RenderSystem::RenderFrame(screen);
    ExpectMatchesGolden(*screen, name);
  }
  DebugConsole* dc = nullptr;
};

TEST_F(ConsoleGoldenTest, UnlockFieldMasksThePassword) {
  Taps(TapArea(), 7);
  nlohmann::json t = "secret";
  Play("[" + Tap(Centre(dc->input), 1) + R"(, {"frame": 3, "type": "text", "text": )" + t.dump() + "}]", 4);
  Render("console_unlock_masked");
}

TEST_F(ConsoleGoldenTest, OpenWindowOnTheAdsTab) {
  Unlock(dc);
  dc->console->ShowCustomTab(dc->console->content_ads->gameObject());
  Render("console_open_ads_tab");
}

TEST_F(ConsoleGoldenTest, AdClientTab) {
  Ads::QuorAds::ResetForTests();
  kiln::android::AndroidEnvironment::SetPresent(true);
  kiln::android::AdClientLibrary::Set(std::make_shared<kiln::android::SimulatedAdClientLibrary>());
  kiln::GameObject::Create(QUOR_ADS_OBJECT_NAME)->AddComponent<Ads::QuorAds>();
  Ads::QuorAds::InitNativeBridge();
  Ads::QuorAds::Init();
  Ads::QuorAds::AddFilter("kids");
  Ads::QuorAds::SetTargetAdCampaign("camp-3");
  kiln::GameObject* page = DebugConsole::AddTab("QuorAds", kiln::Resources::Load(ContentQuorAds::TEMPLATE_PATH));
  Unlock(dc);
  dc->console->ShowCustomTab(page);
  PlayerLoop::Frames(1);
  page->GetComponent<ContentQuorAds>()->OnClearTargetCampaign();
  Render("console_quor_ads_tab");
  Ads::QuorAds::ResetForTests();
  kiln::android::AdClientLibrary::Set(nullptr);
  kiln::android::AndroidEnvironment::ResetForTests();
}

}  // namespace
}  // namespace Quorvik::test
