// The integration test runner (its doubling timer, the test list, coloured blocks, errors) and
// each integration test's pass and fail paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/ad_data.h"
#include "ads/ad_services.h"
#include "console_fixture.h"
#include "core/app_config.h"
#include "engine/data/record.h"
#include "tests/core/log_capture.h"
#include "testertools/content_integration_test.h"
#include "testertools/integration_test_controller.h"
#include "testertools/integration_tests.h"

namespace Quorvik::test {
namespace {

using R = IntegrationTestResult::Result;

// Tests the runner as a whole and then single integration tests on their own. For the runner, a
// test list is written under a temporary data folder, Runner() builds the tab and controller, and
// frames are played until the timer fires; results are read from the tab's blocks. For single
// tests, Make() or a local object gets its list directly and TestIntegration is called without a
// runner. WriteList has to come before Runner(), which otherwise finds no list. Account, networks,
// settings, ads and platform are static, so TearDown puts them back.
class IntegrationTestsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    saved_data_path = kiln::Application::dataPath();
    // This folder holds no list until WriteList makes one, which is how a test gets the case
    // without a list.
    kiln::Application::SetDataPath(root + "/assets");
    saved_settings = AppConfig::settings;
    saved_networks = AppConfig::ad_networks;
    // MediationTest keeps results in static state, so it is cleared both before and after each
    // test.
    MediationTest::ResetForTests();
  }
  void TearDown() override {
    AppConfig::settings = saved_settings;
    AppConfig::ad_networks = saved_networks;
    AppConfig::account = AppConfig::ACCOUNT_QUORVIK;
    AdServices::unique_ads.clear();
    kiln::Application::SetDataPath(saved_data_path);
    kiln::Application::SetPlatform("");
    MediationTest::ResetForTests();
    ConsoleTest::TearDown();
  }
  void WriteList(const std::string& json) {
    // An ofstream does not create folders, so they are made first. The temporary stream on the
    // next line closes at the end of its statement, so the file is complete when the runner reads
    // it.
    std::filesystem::create_directories(root + "/assets/resources/Quorvik");
    std::ofstream(root + "/assets/resources/Quorvik/integration_tests.json") << json;
  }
  // The strings are pasted in without escaping, so they must not contain quotes or backslashes.
  static std::string Entry(const std::string& argument, const std::string& test_class, bool enabled = true) {
    return R"({"argument": ")" + argument + R"(", "test_class": ")" + test_class + R"(", "enabled": )" +
           (enabled ? "true" : "false") + "}";
  }
  // An element may itself be several objects already joined by commas, which is how AllDefaults()
  // is passed as one.
  static std::string List(const std::vector<std::string>& entries) {
    std::string s = R"({"data": [)";
    for (size_t i = 0; i < entries.size(); ++i) s += (i ? "," : "") + entries[i];
    return s + "]}";
  }
  // With these four listed the default packages test passes, so a run can succeed as a whole.
  static std::string AllDefaults() {
    return Entry("attribution", "") + "," + Entry("mobile_analytics", "") + "," + Entry("kiln_analytics", "") + "," +
           Entry("web_analytics", "");
  }
  // A runner with its tab on a page of the canvas.
  IntegrationTestController* Runner() {
    kiln::GameObject* page = kiln::GameObject::Create("Tab-Integration tests");
    page->AddComponent<kiln::RectTransform>()->SetParent(canvas->transform(), false);
    tab = ContentIntegrationTest::SetUp(page);
    auto* c = kiln::GameObject::Create("runner")->AddComponent<IntegrationTestController>();
    // Set before a frame is played, so the controller has its tab from its first update.
    c->content.reset(tab);
    return c;
  }
  std::vector<std::string> BlockFirstLines() {
    std::vector<std::string> out;
    for (const auto& e : tab->integration_test_entries)
      if (e) out.push_back(ContentIntegrationTest::StripColorTags(e->short_text));
    return out;
  }
  std::unique_ptr<IntegrationTest> Make(const std::string& full_name, const std::string& list_json = R"({"data": []})") {
    // at() throws for a name that has no registered factory, so a misspelt test name fails at
    // once.
    auto t = IntegrationTest::Factories().at(full_name)();
    auto data = std::make_shared<IntegrationTestDataRoot>();
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(kiln::FromJsonText(list_json, *data, "test"));
    t->integration_data = data;
    return t;
  }

  std::string saved_data_path;
  AppConfigSettings saved_settings;
  std::vector<AppConfigAdNetwork> saved_networks;
  ContentIntegrationTest* tab = nullptr;
  QuorvikTest::LogCapture log;
};

TEST_F(IntegrationTestsTest, WithoutATestListTheFirstRunPassesWithOnlyTheSymbolBlock) {
  IntegrationTestController* c = Runner();
  PlayerLoop::Frames(2);
  EXPECT_EQ(log.Count("No test integration data file found!"), 1);
  EXPECT_TRUE(c->integration_tests.empty());
  // Five seconds at 60 frames each, the wait before the first run.
  PlayerLoop::Frames(60 * 5);
  // An empty list counts as passed, since nothing in it can fail.
  EXPECT_TRUE(c->all_tests_passed);
  EXPECT_EQ(tab->status->text, "All integration tests passed");
  EXPECT_EQ(BlockFirstLines(), (std::vector<std::string>{"Scripting Define Symbols"}));
}

TEST_F(IntegrationTestsTest, PassingTestsEndTheRunsAfterAboutFiveSeconds) {
  WriteList(List({AllDefaults()}));
  IntegrationTestController* c = Runner();
  // Four seconds in, no run has happened yet and the status still counts down. The 70 frames below
  // bring the total to 310, just past the first run at 300.
  PlayerLoop::Frames(60 * 4);
  EXPECT_FALSE(c->all_tests_passed);
  EXPECT_EQ(tab->status->text.rfind("Time till next attempt: ", 0), 0u);
  PlayerLoop::Frames(70);
  EXPECT_TRUE(c->all_tests_passed);
  // A timer of -1 means that no further run is planned.
  EXPECT_FLOAT_EQ(c->timer, -1);
  EXPECT_EQ(BlockFirstLines(), (std::vector<std::string>{"Compliant test passed", "All default packages are added",
                                                          "Advertising ID Test", "Android API Level 33",
                                                          "Scripting Define Symbols"}));
}

TEST_F(IntegrationTestsTest, AFailingTestKeepsTheRunsComingAtDoublingIntervals) {
  // The defaults pass, so the class that cannot be found is what keeps the runs going.
  WriteList(List({AllDefaults(), Entry("", "Quorvik.NoSuchTest")}));
  IntegrationTestController* c = Runner();
  std::vector<int> run_frames;
  float last_next = c->next_timer;
  for (int f = 1; f <= 60 * 80; ++f) {
    PlayerLoop::Frames(1);
    // Each failed run sets a longer next interval, so a change in next_timer marks the frame of a
    // run.
    if (c->next_timer != last_next) {
      run_frames.push_back(f);
      last_next = c->next_timer;
    }
  }
  ASSERT_EQ(run_frames.size(), 4u);
  // The first wait is 5 s and the following ones 10, 20 and 40 s, so runs come at 5, 15, 35 and 75
  // s. The next would be at 155 s, outside the 80 s played here. The margin of 3 is in frames.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(run_frames[i], 60 * (5 + 10 * ((1 << i) - 1)), 3) << i;
  ASSERT_FALSE(tab->integration_test_entries.empty());
  bool found = false;
  for (const auto& e : tab->integration_test_entries)
    if (e && e->full_text.find("Quorvik.NoSuchTest") != std::string::npos) {
      found = true;
      EXPECT_NE(e->full_text.find("<color=#FF0000FF>Could not find test class</color>"), std::string::npos);
    }
  EXPECT_TRUE(found);
}

TEST_F(IntegrationTestsTest, BlocksAreFoundByTheirWholeFirstLineAndShowColours) {
  Runner();
  tab->UpdateTestResult({{"Mediation", R::Succeeded}, {"Dummy Test is fine", R::Warning}});
  // Makes a block of its own: "Dummy Test" is only part of a line in the Mediation block, and not
  // that block's first line. The "Mediation" update after it matches a whole first line and
  // replaces that block, which leaves two.
  tab->UpdateTestResult({{"Dummy Test", R::Failed}});
  tab->UpdateTestResult({{"Mediation", R::Failed}});
  EXPECT_EQ(BlockFirstLines(), (std::vector<std::string>{"Mediation", "Dummy Test"}));
  EXPECT_EQ(ContentIntegrationTest::GetTextWithColor("x", R::Warning), "<color=#FFEB04FF>x</color>");
  EXPECT_EQ(ContentIntegrationTest::GetTextWithColor("x", R::Succeeded), "<color=#00FF00FF>x</color>");
  // A tap on a block shows all its lines.
  tab->UpdateTestResult({{"Two lines", R::Succeeded}, {"second", R::Warning}});
  IntegrationTestEntry* e = tab->integration_test_entries.back().get();
  // Folded, a block shows its first line without a newline; unfolded, every line ends with one,
  // the last included.
  EXPECT_EQ(e->text->text, "<color=#00FF00FF>Two lines</color>");
  e->button->onClick.Invoke();
  EXPECT_EQ(e->text->text, "<color=#00FF00FF>Two lines</color>\n<color=#FFEB04FF>second</color>\n");
  tab->UpdateTimer(3.14159f);
  EXPECT_EQ(tab->status->text, "Time till next attempt: 3.14");
}

TEST_F(IntegrationTestsTest, ComplianceOfTheMediationAdapters) {
  struct Case {
    int account;
    const char* platform;
    const char* adapter;
    R result;
  };
  // For the Quorvik account, adapter 27 fails on Android and passes on iOS, while adapter 26 fails
  // even on iOS. The Ashgrove account passes with both on Android, so account and platform both
  // matter.
  for (const Case& c : {Case{AppConfig::ACCOUNT_QUORVIK, "Android", "mediation_adapter_27", R::Failed},
                        Case{AppConfig::ACCOUNT_QUORVIK, "iOS", "mediation_adapter_27", R::Succeeded},
                        Case{AppConfig::ACCOUNT_ASHGROVE, "Android", "mediation_adapter_27", R::Succeeded},
                        Case{AppConfig::ACCOUNT_QUORVIK, "iOS", "mediation_adapter_26", R::Failed},
                        Case{AppConfig::ACCOUNT_FERNLOWE, "Android", "mediation_adapter_26", R::Failed},
                        Case{AppConfig::ACCOUNT_ASHGROVE, "Android", "mediation_adapter_26", R::Succeeded}}) {
    AppConfig::account = c.account;
    kiln::Application::SetPlatform(c.platform);
    CompliantIntegrationTest t;
    auto data = std::make_shared<IntegrationTestDataRoot>();
    data->data = {{c.adapter, "", true}};
    t.integration_data = data;
    // Only the first line is compared, as it carries the overall verdict.
    EXPECT_EQ(t.TestIntegration()[0].result, c.result) << c.account << " " << c.platform << " " << c.adapter;
  }
}

TEST_F(IntegrationTestsTest, AdvertisingIdAndDefaultPackages) {
  AdvertisingIDIntegrationTest ad_id;
  auto none = std::make_shared<IntegrationTestDataRoot>();
  ad_id.integration_data = none;
  AppConfig::account = AppConfig::ACCOUNT_ASHGROVE;
  // Without advertising_id in the list the result depends on the account: a warning for Ashgrove,
  // a pass for Quorvik. Listing it turns the Quorvik pass into a failure.
  EXPECT_EQ(ad_id.TestIntegration()[0].result, R::Warning);
  AppConfig::account = AppConfig::ACCOUNT_QUORVIK;
  EXPECT_EQ(ad_id.TestIntegration()[0].result, R::Succeeded);
  auto with_id = std::make_shared<IntegrationTestDataRoot>();
  with_id->data = {{"advertising_id", "", true}};
  ad_id.integration_data = with_id;
  EXPECT_EQ(ad_id.TestIntegration()[0].result, R::Failed);

  DefaultPackagesIntegrationTest defaults;
  defaults.integration_data = none;
  auto lines = defaults.TestIntegration();
  EXPECT_EQ(lines[0].text, "Missing some default packages");
  EXPECT_EQ(lines[3].text, "Kiln Analytics package is not added");
  EXPECT_EQ(lines[3].result, R::Warning);
}

TEST_F(IntegrationTestsTest, PackageTestsPassAndFail) {
  // Mediation: configuration keys listed, a running service, the adapter symbols of the list.
  auto mediation = Make("Quorvik.MediationTest", List({Entry("mediation_adapter_5", "")}));
  auto lines = mediation->TestIntegration();
  EXPECT_EQ(lines[0].result, R::Failed);  // no configuration, no service
  AppConfigAdNetwork net;
  net.ad_network_id = 7;
  net.settings.key1 = "app-key";
  net.settings.key2 = "second";
  AppConfig::ad_networks = {net};
  auto service = std::make_shared<AdService>(7);
  // The service counts as running only in this state, and the test reaches it through the ads in
  // unique_ads, so the ad has to be registered there too.
  service->state = AdService::STATE_ENABLED;
  auto ad = std::make_shared<AdData>();
  ad->SetAdService(service);
  AdServices::unique_ads = {ad};
  lines = mediation->TestIntegration();
  EXPECT_EQ(lines[0].result, R::Succeeded);
  // Both keys of the network are shown, one to a line.
  EXPECT_EQ(lines[3].text, "Configs were loaded\nNetwork Ids:\napp-key\nsecond");
  // Clears what the passing run stored, so that the next object works out its own result.
  MediationTest::ResetForTests();
  auto with27 = Make("Quorvik.MediationTest", List({Entry("mediation_adapter_27", "")}));
  lines = with27->TestIntegration();
  EXPECT_EQ(lines[2].text, "Scripting symbols were not added");
  auto symbols = with27->GetScriptingSymbolsResults();
  ASSERT_EQ(symbols.size(), 1u);
  // The symbol is the list's argument in capitals with GEN_ in front: mediation_adapter_27 becomes
  // GEN_MEDIATION_ADAPTER_27.
  EXPECT_EQ(symbols[0].text, "GEN_MEDIATION_ADAPTER_27");
  EXPECT_EQ(symbols[0].result, R::Failed);

  // The dummy test: an error before 10 s of game time, initialised only after 25 s.
  auto dummy = Make("Quorvik.DummyTest");
  EXPECT_THROW(dummy->TestIntegration(), std::runtime_error);
  // Eleven seconds are past the 10 s error but short of the 25 s start, so the result is a failure
  // and not an exception. Fifteen more make 26 s, and it passes.
  PlayerLoop::Frames(60 * 11);
  EXPECT_EQ(dummy->TestIntegration()[0].result, R::Failed);
  PlayerLoop::Frames(60 * 15);
  EXPECT_EQ(dummy->TestIntegration()[0].result, R::Succeeded);

  // Attribution: key and secret present, the key listed; the game's bundle id.
  auto attribution = Make("Quorvik.AttributionTest");
  AppConfig::settings.attribution_api_key = "attr-key";
  AppConfig::settings.attribution_api_secret = "attr-secret";
  // Key and secret are both set, so what fails the test below is the bundle id of another game.
  kiln::Application::SetIdentifier("com.example.other");
  lines = attribution->TestIntegration();
  EXPECT_EQ(lines.back().text, "Package added to non Quorvik game");
  EXPECT_EQ(lines[0].result, R::Failed);
  // The secret must not appear in any line, as these lines are shown on the console; the key may
  // be listed.
  for (const auto& l : lines) EXPECT_EQ(l.text.find("attr-secret"), std::string::npos);
  EXPECT_NE(lines[3].text.find("attr-key"), std::string::npos);

  // The client's own ads: classes present, a running service 17.
  auto quor = Make("Quorvik.QuorAdsTest");
  EXPECT_EQ(quor->CheckIfPackagesWereAdded(), R::Succeeded);
  // The only ad registered so far belongs to service 7, so no service 17 is found running.
  EXPECT_EQ(quor->CheckIfPackagesInitialised(), R::Failed);
  // Kid-safe network 3 reads its configured keys.
  auto k3 = Make("Quorvik.KidSafeNetwork3Test");
  // The configuration holds only network 7 at this point, and keys of other networks do not count.
  EXPECT_EQ(k3->CheckIfConfigsWereLoaded(), R::Failed);
  AppConfigAdNetwork n3;
  n3.ad_network_id = 3;
  n3.settings.key1_no_comp = "nc";
  AppConfig::ad_networks.push_back(n3);
  EXPECT_EQ(k3->CheckIfConfigsWereLoaded(), R::Succeeded);
  // Just the key from network 3 is listed, although network 7 is still in the configuration with
  // keys of its own.
  EXPECT_EQ(k3->network_ids, (std::vector<std::string>{"nc"}));
}

}  // namespace
}  // namespace Quorvik::test
