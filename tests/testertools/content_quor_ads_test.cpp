// The ad client's console tab on the simulated client library, through scripted taps and typed
// text: the start-up reads, the switches, adding and removing filters, setting and clearing the
// target campaign, blank input; the tab before the client has started; and the two small
// console helpers DebugInfoUI and EventTrigger.
#include <gtest/gtest.h>

#include "ads/quor_ads.h"
#include "console_fixture.h"
#include "core/app_config.h"
#include "engine/android/ad_client_library.h"
#include "engine/android/android_environment.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "testertools/content_quor_ads.h"
#include "testertools/debug_info_ui.h"
#include "testertools/event_trigger.h"

namespace Quorvik::test {
namespace {

using Ads::QuorAds;

// Drives the ad client's tab against a recording library, so the checks can read both what the
// page shows and which calls got through to the library. The fixture puts the simulated platform,
// the library and the client object in place and then initialises the bridge, but leaves
// QuorAds::Init to the tests, because reads made before it wait and reads made after it do not.
// OpenTab adds and shows the page, and Type and TapOn then act on it as a player would. Client,
// library, platform flag and configuration are static, so TearDown puts them back for the next
// test.
class QuorAdsTabTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    QuorAds::ResetForTests();
    kiln::android::AndroidEnvironment::SetPresent(true);
    // Kept in the fixture as well as handed to the client, so that a test can ask it for recorded
    // calls and for the current target campaign.
    library = std::make_shared<kiln::android::RecordingAdClientLibrary>();
    kiln::android::AdClientLibrary::Set(library);
    kiln::GameObject::Create(QUOR_ADS_OBJECT_NAME)->AddComponent<QuorAds>();
    QuorAds::InitNativeBridge();
    // Copied before any test changes a capping switch; TearDown writes the copy back.
    saved_settings = AppConfig::settings;
    dc = MakeConsole();
  }
  void TearDown() override {
    AppConfig::settings = saved_settings;
    QuorAds::ResetForTests();
    kiln::android::AdClientLibrary::Set(nullptr);
    kiln::android::AndroidEnvironment::ResetForTests();
    ConsoleTest::TearDown();
  }
  // Works before or after QuorAds::Init. The result is null if the page has no ContentQuorAds, so
  // callers that go on to use it can assert first.
  ContentQuorAds* OpenTab() {
    kiln::GameObject* page = DebugConsole::AddTab("QuorAds", kiln::Resources::Load(ContentQuorAds::TEMPLATE_PATH));
    Unlock(dc);
    dc->console->ShowCustomTab(page);
    PlayerLoop::Frames(2);
    return page->GetComponent<ContentQuorAds>();
  }
  // The tap focuses the field, the text follows at frame 3 and Return at frame 5. Typed text is
  // added to what the field already holds. The JSON dump supplies the quotes and escapes, so any
  // text can go into the script.
  void Type(kiln::InputField* field, const std::string& text) {
    nlohmann::json t = text;
    Play("[" + Tap(Centre(field->gameObject()), 1) + R"(, {"frame": 3, "type": "text", "text": )" + t.dump() +
             R"(}, {"frame": 5, "type": "key", "key": "Return"}])",
         7);
  }

  std::shared_ptr<kiln::android::RecordingAdClientLibrary> library;
  AppConfigSettings saved_settings;
  DebugConsole* dc = nullptr;
};

TEST_F(QuorAdsTabTest, ReadsTheClientAndStartsTheSwitchesFromTheConfiguration) {
  AppConfig::settings.quor_ads_capping_campaign_capping_enabled = true;
  // Set unlike the other two, so that a creative switch wired to a neighbour's setting would show.
  AppConfig::settings.quor_ads_capping_creative_capping_enabled = false;
  AppConfig::settings.quor_ads_capping_game_capping_enabled = true;
  QuorAds::Init();
  QuorAds::AddFilter("first");
  QuorAds::SetTargetAdCampaign("camp-1");
  ContentQuorAds* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  // Each entry ends with a newline, even a single one.
  EXPECT_EQ(tab->target_campaign_text->text, "camp-1\n");
  EXPECT_EQ(tab->ad_filters_list_text->text, "first\n");
  EXPECT_TRUE(tab->campaign_capping_toggle->isOn());
  EXPECT_FALSE(tab->creative_capping_toggle->isOn());
  EXPECT_TRUE(tab->game_capping_toggle->isOn());

  // A tap on a switch reaches the client at once.
  library->ClearCalls();
  // The recorded calls were cleared just before, so the exact comparison sees only what this tap
  // sent and not the start-up traffic.
  TapOn(tab->creative_capping_toggle->targetGraphic->gameObject());
  EXPECT_EQ(library->callsOf("setCreativeCappingState"), (std::vector<std::string>{"setCreativeCappingState true"}));
}

TEST_F(QuorAdsTabTest, FiltersAndTheTargetCampaignThroughTheButtons) {
  QuorAds::Init();
  ContentQuorAds* tab = OpenTab();
  // Three spaces count as empty: the page shows the error and nothing is sent to the library.
  Type(tab->input_ad_filter, "   ");
  TapOn(tab->add_filter_button->gameObject());
  EXPECT_EQ(tab->action_message->text, "Ad Filter cannot be empty.");
  EXPECT_EQ(tab->action_message->color, ContentQuorAds::error_message_color);
  EXPECT_EQ(tab->ad_filters_list_text->text, "");
  EXPECT_TRUE(library->callsOf("addFilter").empty());

  // Without this the three spaces would stay in front and the filter would be "   kids".
  tab->input_ad_filter->SetTextWithoutNotify("");
  Type(tab->input_ad_filter, "kids");
  TapOn(tab->add_filter_button->gameObject());
  EXPECT_EQ(tab->action_message->text, "Successfully added filter.");
  EXPECT_EQ(tab->action_message->color, ContentQuorAds::successful_message_color);
  EXPECT_EQ(tab->ad_filters_list_text->text, "kids\n");
  EXPECT_EQ(tab->input_ad_filter->text(), "kids");  // the field is not cleared
  // Removal takes its name from the same field, which still holds "kids" from the add.
  TapOn(tab->remove_filter_button->gameObject());
  EXPECT_EQ(tab->action_message->text, "Successfully removed filter.");
  EXPECT_EQ(tab->ad_filters_list_text->text, "");

  TapOn(tab->set_target_button->gameObject());
  EXPECT_EQ(tab->action_message->text, "Ad Campaign cannot be empty.");
  Type(tab->input_target_campaign, "c-9");
  TapOn(tab->set_target_button->gameObject());
  EXPECT_EQ(tab->action_message->text, "Successfully set the target campaign.");
  EXPECT_EQ(tab->target_campaign_text->text, "c-9\n");
  EXPECT_EQ(library->targetCampaign(), "c-9");
  TapOn(tab->clear_target_button->gameObject());
  EXPECT_EQ(tab->action_message->text, "Cleared target ad campaign.");
  // A cleared target reads as an empty name plus its newline, unlike the wholly empty text of a
  // page whose read has not finished.
  EXPECT_EQ(tab->target_campaign_text->text, "\n");
  EXPECT_EQ(library->targetCampaign(), "");
}

TEST_F(QuorAdsTabTest, BeforeTheClientStartsTheListsWaitAndAGoneTabIsLeftAlone) {
  ContentQuorAds* tab = OpenTab();
  EXPECT_EQ(tab->target_campaign_text->text, "");
  tab->input_ad_filter->SetTextWithoutNotify("late");
  tab->OnAddFilter();
  // The message does not wait for the client: it reports success while the list is still blank,
  // and the list fills in once Init runs.
  EXPECT_EQ(tab->action_message->text, "Successfully added filter.");
  EXPECT_EQ(tab->ad_filters_list_text->text, "");
  QuorAds::Init();
  EXPECT_EQ(tab->ad_filters_list_text->text, "late\n");

  // A tab removed while its reads wait is not written to.
  QuorAds::ResetForTests();
  kiln::GameObject::Create("Quorvik 2")->AddComponent<QuorAds>();
  QuorAds::InitNativeBridge();
  ContentQuorAds* second = OpenTab();
  ASSERT_NE(second, nullptr);
  DebugConsole::RemoveTab("QuorAds");
  PlayerLoop::Frames(1);
  // No expectation follows; the test passes if finishing the reads does not touch the removed
  // page.
  QuorAds::Init();  // the waiting reads finish with no page to write into
  PlayerLoop::Frames(1);
}

TEST_F(QuorAdsTabTest, TheHelpersRemoveThemselvesAndFollowEnabling) {
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle and could
  // not be tested.
  kiln::Ref<kiln::GameObject> helper(kiln::GameObject::Create("layout help"));
  helper->AddComponent<DebugInfoUI>();
  kiln::GameObject* watched = kiln::GameObject::Create("watched");
  auto* trigger = watched->AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->EnabledEvent.AddListener([&] { seen.push_back("on"); });
  trigger->DisabledEvent.AddListener([&] { seen.push_back("off"); });
  PlayerLoop::Frames(1);
  EXPECT_FALSE(helper);
  watched->SetActive(false);
  watched->SetActive(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"off", "on"}));
  // Destroyed while `seen` is still in scope, because the listeners hold it by reference.
  // Destroying an active object raises one more disable, which moves the last entry from "on" to
  // "off".
  kiln::World::DestroyImmediate(watched);  // its last disable must not reach `seen`
  EXPECT_EQ(seen.back(), "off");
}

}  // namespace
}  // namespace Quorvik::test
