// Scene changes through the game manager: the fades, the load held at 90 % until the cover is
// complete, the ad chance between scenes, the map queue, home and the persistent manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "scene/scene_fade_overlay.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/test_components.h"

namespace VellumTest {
namespace {

using Vellum::GameManager;
using Vellum::KitServices;
using Vellum::PlayObj;
using Vellum::SceneFadeOverlay;
using Vellum::Template;

// Drives scene changes through the static GameManager calls and the templates' buttons, then runs
// frames and checks the outcome. A covered change asks the ad hook first, then starts a held load
// while the overlay fades in, activates the scene once the cover is complete and fades out again.
// The manager and its overlay outlast the scenes, while the active Template belongs to the current
// one and must be fetched again after each change. Later tests cover the overlay alone, the ad
// lock, and changes that fail and must leave the old scene playable.
class NavigationTest : public SceneTest {
 protected:
  // Null until a scene with a manager has been loaded, so tests call this after opening one.
  SceneFadeOverlay* overlay() { return GameManager::instance() ? GameManager::instance()->fadeOverlay() : nullptr; }
};

TEST_F(NavigationTest, TheFirstManagerFadesTheSceneInOverHalfASecond) {
  ASSERT_NE(kiln::SceneManager::LoadSceneNow(1), nullptr);
  SceneFadeOverlay* o = overlay();
  ASSERT_NE(o, nullptr);
  // The modes are named from the cover's side: IN raises its opacity to 1 and hides the scene, OUT
  // lowers it to 0 and shows the scene.
  EXPECT_EQ(o->m_currentMode, SceneFadeOverlay::OUT);
  // 60 frames per second: 0.5 s is 30 frames, and the fade ends on the frame that passes 0.
  int frames = FramesUntil([&] { return o->isIdle(); });
  EXPECT_EQ(frames, 30);
  EXPECT_FLOAT_EQ(o->alpha(), 0.0f);
}

TEST_F(NavigationTest, ACoveredChangeHoldsTheLoadAtNinetyPercentUntilTheCoverIsComplete) {
  Open("second");
  ASSERT_GE(SettleIn("second"), 0);
  SceneFadeOverlay* o = overlay();
  GameManager::LoadScene("third");
  EXPECT_EQ(o->m_currentMode, SceneFadeOverlay::IN);
  EXPECT_FLOAT_EQ(o->alpha(), 0.0f);
  ASSERT_TRUE(GameManager::s_isLoadingScene);
  auto op = GameManager::s_currentSceneOperation;
  ASSERT_NE(op, nullptr);
  // This flag is what holds the load: progress stops at 0.9 until it is set.
  EXPECT_FALSE(op->allowSceneActivation);

  int coverFrame = -1, activeFrame = -1;
  bool heldAtNinety = false;
  // 120 frames are 2 s, four times the length of the fade, so a change that hangs ends the loop
  // with activeFrame still -1 and fails below.
  for (int i = 1; i <= 120 && activeFrame < 0; ++i) {
    Frame();
    // Noted before the progress check, so that the frame completing the cover is no longer held to
    // the rule that the old scene is active.
    if (coverFrame < 0 && o->alpha() >= 1) coverFrame = i;
    if (coverFrame < 0 && op->progress() >= 0.9f) {
      heldAtNinety = true;
      EXPECT_FLOAT_EQ(op->progress(), 0.9f);
      EXPECT_EQ(ActiveName(), "second") << "no activation before the cover is complete (frame " << i << ")";
    }
    if (ActiveName() == "third") activeFrame = i;
  }
  EXPECT_TRUE(heldAtNinety) << "the load reached 90 % while the screen was covering";
  // Half a second at 60 frames a second is 30 frames, give or take one for rounding and the
  // starting frame.
  EXPECT_GE(coverFrame, 29);
  EXPECT_LE(coverFrame, 31);
  ASSERT_GT(activeFrame, coverFrame);
  EXPECT_LE(activeFrame, coverFrame + 3);
  // The new scene fades in over another half second, from the next frame on.
  Frame();
  EXPECT_EQ(o->m_currentMode, SceneFadeOverlay::OUT);
  // The 1 counts the frame already run above, which was the first of this fade.
  int out = 1 + FramesUntil([&] { return o->isIdle(); });
  EXPECT_GE(out, 29);
  EXPECT_LE(out, 31);
  EXPECT_FLOAT_EQ(o->alpha(), 0.0f);
}

TEST_F(NavigationTest, ASecondGameManagerDestroysItself) {
  Open("first");
  GameManager* first = GameManager::instance();
  ASSERT_NE(first, nullptr);
  GameManager::LoadScene("second");
  ASSERT_GE(SettleIn("second"), 0);
  // The manager that came first wins; a later one must not replace it, since it carries the
  // overlay and the state of the running change.
  EXPECT_EQ(GameManager::instance(), first);
  EXPECT_EQ(kiln::FindObjectsOfType<GameManager>(true).size(), 1u);
  // Living in the scene that is never unloaded is what lets the manager survive the change.
  EXPECT_EQ(first->gameObject()->scene(), kiln::World::DontDestroyScene());
  EXPECT_NE(first->fadeOverlay(), nullptr);
}

TEST_F(NavigationTest, AdLocationsOfSceneChanges) {
  std::vector<std::string> asked;
  // Returning false says that no ad opened, so the change goes on at once and the finish callback
  // is not needed.
  KitServices::showAdHook = [&](const std::string& k, KitServices::AdFinished) {
    asked.push_back(k);
    return false;
  };
  // Leaving build index 1 asks for "start" although the template has no transition.
  Open("first");
  GameManager::LoadScene("second");
  ASSERT_GE(SettleIn("second"), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"start"}));
  // Leaving a later scene with a transition asks for "between_scenes".
  asked.clear();
  GameManager::LoadScene("third");
  ASSERT_GE(SettleIn("third"), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"between_scenes"}));
  // Back to the map asks for "forced".
  asked.clear();
  GameManager::LoadLastMapScene();
  ASSERT_GE(SettleIn("first"), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"forced"}));
}

TEST_F(NavigationTest, AnAdThatStaysOpenDelaysTheLoadUntilItEnds) {
  KitServices::AdFinished finish;
  KitServices::showAdHook = [&](const std::string&, KitServices::AdFinished f) {
    // Returning true says that an ad is open; the kept callback is then the way to let the change
    // continue.
    finish = std::move(f);
    return true;
  };
  Open("first");
  GameManager::LoadScene("second");
  // 90 frames are 1.5 s, far longer than a fade, so a change that did not wait for the ad would
  // have shown by now.
  Frames(90);
  EXPECT_EQ(ActiveName(), "first");
  EXPECT_EQ(GameManager::s_currentSceneOperation, nullptr) << "no load before the ad ends";
  ASSERT_TRUE(finish);
  finish(true);
  EXPECT_GE(SettleIn("second"), 0);
}

TEST_F(NavigationTest, ALinkToASceneOutsideTheBuildLogsOneLineAndStays) {
  Open("first");
  ASSERT_GE(SettleIn("first"), 0);
  // Dropped here so that the count below covers the click alone.
  warnings.clear();
  PlayObj* bad = kiln::GameObject::Find("bad door")->GetComponent<PlayObj>();
  bad->OnPointerClick();
  Frames(60);
  EXPECT_EQ(ActiveName(), "first");
  // The click had begun to finish the template; when the target turns out not to exist, the
  // template and the door must both take touches again, or the player would be stuck.
  EXPECT_EQ(Template::activeInstance()->state, Template::STAT_ENABLED);
  EXPECT_TRUE(bad->inputAllowed);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("nowhere"), std::string::npos);
}

TEST_F(NavigationTest, ALinkFinishesTheTemplateAndGoesToItsScene) {
  Open("first");
  ASSERT_GE(SettleIn("first"), 0);
  kiln::GameObject::Find("door")->GetComponent<PlayObj>()->OnPointerClick();
  // Both are set within the click itself, before a frame has run.
  EXPECT_EQ(Template::activeInstance()->goToScene, "third");
  EXPECT_EQ(Template::activeInstance()->state, Template::STAT_TIMEOUT);
  ASSERT_GE(SettleIn("third"), 0);
  // The scene just left is kept as its build index in text form: "1" for the first scene.
  EXPECT_EQ(GameManager::instance()->lastSceneID, "1");
}

TEST_F(NavigationTest, HomeLeadsToTheLastMapScene) {
  Open("first");
  GameManager::LoadScene("second");
  ASSERT_GE(SettleIn("second"), 0);
  Template::activeInstance()->btnHome->OnPointerClick();
  // Fetched before the frames run, because this template goes away with its scene.
  EXPECT_TRUE(Template::activeInstance()->clickedHome);
  ASSERT_GE(SettleIn("first"), 0) << "without a map queue the last map is the first scene";
  // Home from the first scene quits the game.
  Template::activeInstance()->btnHome->OnPointerClick();
  Frames(2);
  EXPECT_TRUE(kiln::Application::quitRequested());
}

TEST_F(NavigationTest, TheMapQueue) {
  // Loads a scene straight from JSON under any build index, so the queue can be tested with
  // numbers that have no scene file. The MapTemplate enters its index when it wakes.
  auto mapScene = [](int index, bool randomBranch) {
    kiln::Json camera = {{"name", "camera"},
                         {"components", kiln::Json::array({{{"type", "MapTemplate"}, {"randomBranch", randomBranch}}})}};
    kiln::Json gm = {{"prefab", "prefabs/game_manager.json"}};
    kiln::SceneManager::LoadSceneFromJson({{"objects", kiln::Json::array({camera, gm})}}, "map" + std::to_string(index), index);
  };
  // An ordinary scene enters nothing in the queue, and it needs no manager of its own because the
  // first one persists.
  auto playScene = [](int index) {
    kiln::Json camera = {{"name", "camera"}, {"components", kiln::Json::array({{{"type", "Template"}}})}};
    kiln::SceneManager::LoadSceneFromJson({{"objects", kiln::Json::array({camera})}}, "play" + std::to_string(index), index);
  };
  EXPECT_EQ(GameManager::lastMapScene(), 1) << "no queue";
  // While there is no queue any index counts as the first map, even 7, which has not been loaded.
  EXPECT_TRUE(GameManager::IsFirstMap(7));
  mapScene(3, false);
  mapScene(5, false);
  mapScene(8, false);
  ASSERT_TRUE(GameManager::s_mapSceneQueue);
  EXPECT_EQ(*GameManager::s_mapSceneQueue, (std::vector<int>{3, 5, 8}));
  EXPECT_EQ(GameManager::lastMapScene(), 5) << "active scene 8 is the last map: the one before it";
  EXPECT_TRUE(GameManager::IsFirstMap(3));
  EXPECT_FALSE(GameManager::IsFirstMap(5));
  playScene(9);
  EXPECT_EQ(GameManager::lastMapScene(), 8);
  // Index 4 would otherwise be appended behind 8.
  mapScene(4, true);
  EXPECT_EQ(*GameManager::s_mapSceneQueue, (std::vector<int>{3, 5, 8})) << "a random branch never changes the queue";
  mapScene(5, false);
  EXPECT_EQ(*GameManager::s_mapSceneQueue, (std::vector<int>{3, 5})) << "a map that wakes again cuts the queue back";
  // Called with 0 and false, this keeps the first map and drops what follows it.
  GameManager::RemoveMapQueueFrom(0, false);
  EXPECT_EQ(*GameManager::s_mapSceneQueue, (std::vector<int>{3}));
  mapScene(3, false);
  // There is no earlier map to go back to, so the answer falls back to build index 1, as it does
  // without a queue.
  EXPECT_EQ(GameManager::lastMapScene(), 1) << "one map in the queue and it is active";
}

TEST_F(NavigationTest, ScreenBorders) {
  struct Case { float w, h, bx, by, ratio; };
  // The numbers fit a 2048 x 1536 base: 2400 / 1080 x 1536 = 3413.33, which is 1365.33 wider than
  // 2048, and a quarter of that is 341.33. A screen narrower than the base gives a negative
  // border, as 1200 x 1000 does. In the landscape rows the ratio is the height over 768, so 1080
  // gives 1.40625.
  const Case cases[] = {{2048, 1536, 0, 0, 2},
                        {2400, 1080, 341.3333f, 0, 1.40625f},
                        {1200, 1000, -51.2f, 0, 1.3020833f},
                        {1080, 2400, 0, 753.7778f, 0}};
  for (const Case& c : cases) {
    // The borders and the ratio are static, so without this a case could pass or fail on values
    // left by the one before.
    GameManager::ResetStatics();
    GameManager::SetSize(c.w, c.h);
    EXPECT_NEAR(GameManager::border_x, c.bx, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(GameManager::border_y, c.by, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(GameManager::ratio, c.ratio, 1e-5) << c.w << "x" << c.h;
  }
}

TEST_F(NavigationTest, ReloadLoadsTheActiveSceneAgainWithoutAnAd) {
  int asked = 0;
  KitServices::showAdHook = [&](const std::string&, KitServices::AdFinished) { ++asked; return false; };
  Open("second");
  ASSERT_GE(SettleIn("second"), 0);
  // The scene's name is the same before and after a reload, so a different active template is the
  // sign that it happened.
  Template* before = Template::activeInstance();
  GameManager::ReloadScene();
  // The null check covers frames in which no template is active between the two scenes.
  ASSERT_GE(FramesUntil([&] { return Template::activeInstance() && Template::activeInstance() != before; }), 0);
  EXPECT_EQ(ActiveName(), "second");
  EXPECT_EQ(asked, 0);
}

TEST_F(NavigationTest, WithoutTransitionsNoChangeIsCovered) {
  Open("second");
  ASSERT_GE(SettleIn("second"), 0);
  GameManager::instance()->transitionEnabled = false;
  GameManager::LoadScene("third");
  EXPECT_TRUE(overlay()->isIdle());
  // The limit of 30 frames is no longer than one fade, so a change that waited for a cover would
  // come too late.
  ASSERT_GE(FramesUntil([] { return ActiveName() == "third"; }, 30), 0);
  EXPECT_TRUE(overlay()->isIdle());
  EXPECT_FLOAT_EQ(overlay()->alpha(), 0.0f);
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

TEST_F(NavigationTest, FadeOverlayEdges) {
  kiln::GameObject* go = kiln::GameObject::Create("overlay");
  auto* sr = go->AddComponent<kiln::SpriteRenderer>();
  sr->color = kiln::Color(0, 0, 0, 0.4f);
  auto* o = go->AddComponent<SceneFadeOverlay>();
  // IN from a half-covered screen restarts from clear.
  o->SetFade(SceneFadeOverlay::IN);
  EXPECT_FLOAT_EQ(o->alpha(), 0.0f);
  // OUT at opacity 0 does not jump; it ends on the next frame and calls its action once.
  int calls = 0;
  // Starting at full opacity here would flash a black screen over a scene that is already clear.
  o->SetFade(SceneFadeOverlay::OUT, [&] { ++calls; });
  EXPECT_FLOAT_EQ(o->alpha(), 0.0f);
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(o->isIdle());
  // Idle at opacity 1 counts as covered.
  o->SetAlpha(1);
  EXPECT_TRUE(o->isFadeIn());
  // A frame of 0.6 s finishes a fade in one frame.
  kiln::Time::SetMaximumDeltaTime(1);
  kiln::Time::UseFixedStep(0.6);
  o->SetFade(SceneFadeOverlay::OUT);
  Frame();
  EXPECT_TRUE(o->isIdle());
  EXPECT_FLOAT_EQ(o->alpha(), 0.0f);
  // An action that starts the next fade keeps it running.
  kiln::Time::SetMaximumDeltaTime(1.0f / 3.0f);
  kiln::Time::UseFixedStep(1.0 / 60.0);
  // The overlay must not go idle after calling the action, as that would wipe out the fade the
  // action has just started.
  o->SetFade(SceneFadeOverlay::IN, [&] { o->SetFade(SceneFadeOverlay::OUT); });
  FramesUntil([&] { return o->m_currentMode == SceneFadeOverlay::OUT; }, 60);
  EXPECT_EQ(o->m_currentMode, SceneFadeOverlay::OUT);
  // A fade replaced by another never calls its action.
  calls = 0;
  o->SetFade(SceneFadeOverlay::IN, [&] { ++calls; });
  o->SetFade(SceneFadeOverlay::OUT);
  // 40 frames outlast a full fade of 30, so a late call of the replaced action would be seen.
  Frames(40);
  EXPECT_EQ(calls, 0);
}

TEST_F(NavigationTest, AnAdLockIsOpenWhileTheAdHubIsDisabled) {
  EXPECT_EQ(KitServices::AdState(), 0);
  EXPECT_TRUE(GameManager::CheckLock(GameManager::AdLock, "", true));
}

// With the ad hub on, the configuration's ad switches decide; without a configuration ads
// count as on and the lock stays closed.
TEST_F(NavigationTest, AnAdLockFollowsTheConfigurationsAdSwitches) {
  // With a configuration, one switch that is off is enough to open the lock, and it stays closed
  // when both are on. The row with both off logs the same line as the one with just the rewarded
  // switch off, so that switch is looked at first. In the first row both are off too, but without
  // a configuration they do not count.
  struct Case { bool hasConfig, rewarded, ads, open; const char* line; };
  const Case cases[] = {{false, false, false, false, "GameManager.CheckLock, 10, false, AdLock"},
                        {true, false, true, true, "GameManager.CheckLock, 4, true, AdLock"},
                        {true, true, false, true, "GameManager.CheckLock, 5, true, AdLock"},
                        {true, false, false, true, "GameManager.CheckLock, 4, true, AdLock"},
                        {true, true, true, false, "GameManager.CheckLock, 10, false, AdLock"}};
  std::vector<std::string> log;
  // The hook writes to the local log by reference, so it has to be removed before the test
  // returns.
  int hook = kiln::Debug::AddLogHook([&](kiln::LogType, const std::string& m) { log.push_back(m); });
  // The hub's state is static, like the configuration; both are reset at the end, or later tests
  // would run with ads on.
  Quorvik::AdServices::state = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Quorvik::AppConfig::ResetForTests();
    Quorvik::AppConfig::has_data = c.hasConfig;
    Quorvik::AppConfig::settings.rewarded_ads_enabled = c.rewarded;
    Quorvik::AppConfig::settings.ads_enabled = c.ads;
    log.clear();
    EXPECT_EQ(GameManager::CheckLock(GameManager::AdLock, "", true), c.open);
    EXPECT_EQ(log, (std::vector<std::string>{c.line}));
    // The last argument governs the logging alone: the answer is the same, and the log still holds
    // the one line from the call above.
    EXPECT_EQ(GameManager::CheckLock(GameManager::AdLock, "", false), c.open);
    EXPECT_EQ(log.size(), 1u) << "no line without the log flag";
  }
  kiln::Debug::RemoveLogHook(hook);
  Quorvik::AdServices::ResetForTests();
  Quorvik::AppConfig::ResetForTests();
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

// The scene plays on after a change that could not happen: the template accepts touches again,
// its home button leads home, and the screen is clear.
void ExpectPlayable(const std::string& scene) {
  Template* t = Template::activeInstance();
  // A failed assertion returns from this helper, not from the test that called it, so the test's
  // later lines still run.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(kiln::SceneManager::GetActiveScene()->name, scene);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  // The target and the home flag of the failed change must be cleared, or they would still be set
  // when the player next leaves the scene.
  EXPECT_TRUE(t->goToScene.empty());
  EXPECT_FALSE(t->clickedHome);
  ASSERT_TRUE(t->btnHome);
  EXPECT_TRUE(t->btnHome->inputAllowed);
  SceneFadeOverlay* o = GameManager::instance()->fadeOverlay();
  EXPECT_FLOAT_EQ(o->alpha(), 0.0f);
}

class FailedChangeTest : public NavigationTest {
 protected:
  // Finishes the active template by its next button and waits until the screen is clear again.
  void FinishWithNext(const std::string& scene) {
    Template::activeInstance()->OnNextButtonCLick();
    // The scene to settle in is already active and clear, so without these frames the wait could
    // succeed before the change has begun.
    Frames(2);
    ASSERT_GE(SettleIn(scene), 0);
  }
};

TEST_F(FailedChangeTest, AMisspeltNextSceneStaysInTheSceneWithOneLine) {
  struct Case { const char* scene; bool viaGoTo; };
  // The two ways to name a target are both tried, and the first scene is included because leaving
  // it by the home button quits the game.
  for (const Case& c : {Case{"first", false}, Case{"second", false}, Case{"second", true}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.viaGoTo ? " goToScene" : " nextScene"));
    Open(c.scene);
    ASSERT_GE(SettleIn(c.scene), 0);
    warnings.clear();
    if (c.viaGoTo)
      Template::activeInstance()->goToScene = "thrid";
    else
      Template::activeInstance()->nextScene = "thrid";
    FinishWithNext(c.scene);
    EXPECT_FALSE(kiln::Application::quitRequested()) << "from the first scene the game does not quit";
    ExpectPlayable(c.scene);
    // Exactly one line: the failure is neither silent nor reported again on later frames.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("thrid"), std::string::npos);
  }
}

TEST_F(FailedChangeTest, AfterASceneFailsToLoadTheButtonsStillWork) {
  Open("second");
  ASSERT_GE(SettleIn("second"), 0);
  // Here the change fails while the scene loads, not because its name is unknown, so the manager
  // has to undo more than a rejected name.
  Template::activeInstance()->nextScene = "broken";
  FinishWithNext("second");
  ExpectPlayable("second");
  // Next works again (towards a scene that loads), and so does home.
  Template::activeInstance()->nextScene = "third";
  Template::activeInstance()->OnNextButtonCLick();
  ASSERT_GE(SettleIn("third"), 0);
  // Back to the second scene for another failure, this time followed by home instead of next.
  GameManager::LoadScene("second");
  ASSERT_GE(SettleIn("second"), 0);
  Template::activeInstance()->nextScene = "broken";
  FinishWithNext("second");
  Template::activeInstance()->btnHome->OnPointerClick();
  EXPECT_GE(SettleIn("first"), 0);
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

TEST_F(NavigationTest, LeavingTheMapSceneShowsNoBetweenScenesAd) {
  std::vector<std::string> asked;
  KitServices::showAdHook = [&](const std::string& k, KitServices::AdFinished) {
    asked.push_back(k);
    return false;
  };
  // The two rounds differ in the template's type alone; both have a transition, which for a plain
  // Template leads to an ad request.
  for (const char* type : {"MapTemplate", "Template"}) {
    asked.clear();
    kiln::Json camera = {{"name", "camera"},
                         {"tag", "MainCamera"},
                         {"components", kiln::Json::array({{{"type", type}, {"transition", true}}})}};
    kiln::Json gm = {{"prefab", "prefabs/game_manager.json"}};
    // Loaded under index 3, because leaving index 1 asks for an ad by a rule of its own.
    kiln::SceneManager::LoadSceneFromJson({{"objects", kiln::Json::array({camera, gm})}}, "third", 3);
    GameManager::LoadScene("second");
    // Checked before any frame runs: the hook is asked within LoadScene itself.
    EXPECT_EQ(asked.empty(), std::string(type) == "MapTemplate") << type;
    // The change is brought to its end so that the next round does not start in the middle of it.
    ASSERT_GE(SettleIn("second"), 0);
  }
}

}  // namespace
}  // namespace VellumTest
