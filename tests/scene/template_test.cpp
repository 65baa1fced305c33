// The template's state machine from creation to completion, its buttons and redirect rules,
// and the completion records it writes at the right states.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "scene/scene_completion.h"
#include "tests/scene/scene_fixture.h"
#include "tests/scene/test_components.h"

namespace VellumTest {
namespace {

using Quorvik::SavedData;
using Vellum::GameManager;
using Vellum::PlayObj;
using Vellum::SceneStatusList;
using Vellum::Template;

// Builds a scene in memory around one template, so that a test can choose the template class and
// whether the piece animates. With endAnimation the piece gets a FakeAnimator whose END slot plays
// for 12 frames. Keep the camera as the first object and the template as its second component: the
// test without a scene ID erases "sceneID" through exactly those indexes.
kiln::Json PlayScene(const std::string& templateClass, bool endAnimation) {
  kiln::Json piece = {{"name", "piece"}, {"components", kiln::Json::array({{{"type", "PlayObj"}}})}};
  if (endAnimation) piece["components"].push_back({{"type", "FakeAnimator"}, {"slotFrames", 12}});
  return {{"objects",
           kiln::Json::array({{{"name", "camera"},
                               {"tag", "MainCamera"},
                               {"position", {0, 0, -10}},
                               {"components", kiln::Json::array({{{"type", "Camera"}},
                                                                 {{"type", templateClass},
                                                                  {"sceneID", "7"},
                                                                  {"nextScene", "second"}}})}},
                              {{"prefab", "prefabs/game_manager.json"}},
                              piece})}};
}

class TemplateTest : public SceneTest {};

TEST_F(TemplateTest, StateOrderFromCreationToTheEnd) {
  struct Case {
    const char* name;
    const char* templateClass;
    bool endAnimation;
    std::vector<int> states;  // distinct states in order, from creation
    int timeoutFrames;        // frames in STAT_TIMEOUT after the finish frame (-1: not checked)
  };
  const Case cases[] = {
      {"plain template", "Template", false, {Template::STAT_ENABLED, Template::STAT_TIMEOUT, Template::STAT_COMPLETED}, 0},
      {"end animations, base end test", "Template", true,
       {Template::STAT_ENABLED, Template::STAT_TIMEOUT, Template::STAT_COMPLETED}, 0},
      {"end animations, waiting end test", "WaitingTemplate", true,
       {Template::STAT_ENABLED, Template::STAT_TIMEOUT, Template::STAT_COMPLETED}, 12},
      {"skipping template", "SkippingTemplate", false, {Template::STAT_SKIP, Template::STAT_WAITING_NEXT}, -1},
  };
  for (const Case& c : cases) {
    // The cases share one test body, so the world and the GameManager statics of the case before
    // must be cleared ahead of the next load.
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    GameManager::ResetStatics();
    ASSERT_NE(kiln::SceneManager::LoadSceneFromJson(PlayScene(c.templateClass, c.endAnimation), "first", 1), nullptr);
    Template* t = Template::activeInstance();
    ASSERT_NE(t, nullptr);
    // Taken before a frame runs, so the first entry is the state that loading itself left:
    // STAT_SKIP for the skipping template, STAT_ENABLED for the others.
    std::vector<int> seen = {t->state};
    Frame();
    // A scene that plays has to be told to end; a skipped one moves on by itself and must not get
    // this call.
    if (t->state != Template::STAT_SKIP && t->state != Template::STAT_WAITING_NEXT) t->PlayEndAnimationsAndSounds();
    int timeout = 0;
    // The cap of 60 frames is well above the 12 of the longest animation. A template that never
    // finishes fails the comparison of states below instead of hanging the run.
    for (int i = 0; i < 60 && Template::activeInstance() == t; ++i) {
      if (seen.back() != t->state) seen.push_back(t->state);
      if (t->state == Template::STAT_TIMEOUT) ++timeout;
      if (t->state == Template::STAT_COMPLETED || t->state == Template::STAT_WAITING_NEXT) break;
      Frame();
    }
    if (seen.back() != t->state) seen.push_back(t->state);
    EXPECT_EQ(seen, c.states);
    // The first look at the state comes before the loop's first Frame(), so it belongs to the
    // finish frame and is subtracted. The plain template is seen once in STAT_TIMEOUT, 1 - 1 = 0;
    // the waiting one is seen 13 times, 13 - 1 = 12, which is its slotFrames.
    if (c.timeoutFrames >= 0) EXPECT_EQ(timeout - 1, c.timeoutFrames) << "frames in STAT_TIMEOUT after the finish frame";
    PlayObj* piece = kiln::GameObject::Find("piece")->GetComponent<PlayObj>();
    if (c.endAnimation) {
      auto* anim = piece->gameObject()->GetComponent<FakeAnimator>();
      EXPECT_NE(std::find(anim->played.begin(), anim->played.end(), PlayObj::END), anim->played.end());
    }
    if (c.states.back() == Template::STAT_COMPLETED) EXPECT_FALSE(piece->inputAllowed);
  }
}

TEST_F(TemplateTest, CompletionRecordsAreWrittenAtTheirStates) {
  Open("first");
  Template* t = Template::activeInstance();
  ASSERT_NE(t, nullptr);
  // rfind with position 0 can match at the start alone, so this is a prefix test: the value must
  // begin with "1," and what follows the comma is left open.
  EXPECT_EQ(SavedData::GetString("change_frame_scene_id_1").rfind("1,", 0), 0u) << "entry time stored at start";

  // No frame runs between this call and the checks up to first_completed, so the records keyed by
  // scene ID must be written inside the call itself.
  t->PlayEndAnimationsAndSounds();
  ASSERT_EQ(t->state, Template::STAT_TIMEOUT);
  // Scene-lock data at the time-out.
  EXPECT_EQ(SavedData::GetString("completed_scene_id_1"), "true");
  EXPECT_EQ(SavedData::GetInt("completed_scene_1"), 2) << "scene 1 is counted twice";
  EXPECT_EQ(SavedData::GetString("scene_completed_1_res_4_action_showdoor"), "true");
  // Completion comes with the next frame.
  EXPECT_FALSE(SceneStatusList::GetSceneStatus("first", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("first_completed"), 0);

  Frame();
  EXPECT_EQ(t->state, Template::STAT_COMPLETED);
  EXPECT_TRUE(SceneStatusList::GetSceneStatus("first", SceneStatusList::COMPLETED));
  EXPECT_EQ(SavedData::GetInt("first_completed"), 1);
  // The saved text is compared character by character. A renamed field, another field order or a
  // new number for COMPLETED would fail here, and would also change how existing saves are read.
  EXPECT_EQ(SavedData::GetJSON(SceneStatusList::DATA_KEY), R"({"m_scenes":[{"title":"first","statusList":[1]}]})");
}

TEST_F(TemplateTest, ASkippingSceneIsMarkedCompletedByNameOnly) {
  Open("skipper");
  Frame();
  EXPECT_EQ(SavedData::GetInt("skipper_completed"), 1);
  // The "_completed" flag and the status list are separate records, and a skipped scene sets just
  // the first. A redirect rule that waits for COMPLETED therefore does not fire for it.
  EXPECT_FALSE(SceneStatusList::GetSceneStatus("skipper", SceneStatusList::COMPLETED));
  EXPECT_GE(SettleIn("third"), 0);
  EXPECT_EQ(ActiveName(), "third");
}

TEST_F(TemplateTest, PauseContinueAndHomeButtons) {
  Open("first");
  Template* t = Template::activeInstance();
  PlayObj* pause = t->btnPause.get();
  PlayObj* home = t->btnHome.get();
  ASSERT_TRUE(pause && home && t->btnContinue && t->pauseScreen);
  EXPECT_FALSE(t->pauseScreen->activeSelf()) << "the pause screen starts hidden";
  EXPECT_EQ(t->buttons.size(), 3u) << "btn_home, btn_pause and btn_continue";

  pause->OnPointerClick();
  EXPECT_EQ(t->state, Template::STAT_PAUSED);
  EXPECT_TRUE(t->pauseScreen->activeSelf());
  EXPECT_FALSE(home->inputAllowed);
  // The handler is called directly, without a pointer hit test, so the refusal has to come from
  // the state that the pause left behind.
  home->OnPointerClick();
  EXPECT_EQ(t->state, Template::STAT_PAUSED) << "home ignores input while paused";

  t->btnContinue->OnPointerClick();
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  EXPECT_FALSE(t->pauseScreen->activeSelf());
  EXPECT_TRUE(home->inputAllowed);

  // Works only after Continue has given the home button its input back. clickedHome is checked
  // next to the state because STAT_TIMEOUT alone also follows an ordinary end.
  home->OnPointerClick();
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
  EXPECT_TRUE(t->clickedHome);
}

TEST_F(TemplateTest, RedirectRulesAndRandomScenes) {
  // Set once, ahead of the loop: the entries have to outlive the ResetAll() at the start of a
  // case. "c" and "never" get no entry, so they count as not completed.
  SceneStatusList::SetStatusEntry("a", SceneStatusList::COMPLETED, true);
  SceneStatusList::SetStatusEntry("b", SceneStatusList::COMPLETED, true);
  // Gives the template of a case its type and the default next scene. A result of "start" thus
  // means that no rule and no random scene replaced it.
  auto scene = [](kiln::Json templ) {
    templ["type"] = "Template";
    templ["nextScene"] = "start";
    return kiln::Json{{"objects", kiln::Json::array({{{"name", "camera"}, {"components", kiln::Json::array({templ})}}})}};
  };
  struct Case { const char* name; kiln::Json templ; std::string next; };
  // In the first case both "a" and "b" are completed, so "x" is chosen and then replaced by "y".
  // The random list of the last case holds one name, which makes the draw certain.
  const Case cases[] = {
      {"two matching rules: the later wins",
       {{"redirectRules", {{{"sceneTitle", "a"}, {"onSceneStatus", 1}, {"redirectSceneTitle", "x"}},
                           {{"sceneTitle", "b"}, {"onSceneStatus", 1}, {"redirectSceneTitle", "y"}}}}}, "y"},
      {"a NONE rule never redirects",
       {{"redirectRules", {{{"sceneTitle", "never"}, {"onSceneStatus", 0}, {"redirectSceneTitle", "x"}}}}}, "start"},
      {"a rule for an incomplete scene does nothing",
       {{"redirectRules", {{{"sceneTitle", "c"}, {"onSceneStatus", 1}, {"redirectSceneTitle", "x"}}}}}, "start"},
      {"one random scene overrides a redirect",
       {{"redirectRules", {{{"sceneTitle", "a"}, {"onSceneStatus", 1}, {"redirectSceneTitle", "x"}}}},
        {"randomScenes", {"r"}}}, "r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kiln::PlayerLoop::ResetAll();
    kiln::SceneManager::LoadSceneFromJson(scene(c.templ), "redirects", 3);
    Frame();
    ASSERT_NE(Template::activeInstance(), nullptr);
    EXPECT_EQ(Template::activeInstance()->nextScene, c.next);
  }
}

TEST_F(TemplateTest, ATemplateWithoutItsOptionalObjectsStillRuns) {
  Open("third");
  Template* t = Template::activeInstance();
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->btnHome || t->btnPause || t->btnContinue || t->pauseScreen);
  // The handlers run with all four references empty and must cope with that. Continue has to
  // follow Pause, so that the template is running again when Home ends it; the next frame then
  // completes it.
  t->OnPauseButtonClick();
  t->OnContinueButtonClick();
  t->OnHomeButtonClick();
  Frame();
  EXPECT_EQ(t->state, Template::STAT_COMPLETED);
}

}  // namespace
}  // namespace VellumTest

namespace VellumTest {
namespace {

TEST_F(TemplateTest, ATemplateWithoutASceneIdStoresNoEntryTime) {
  kiln::Json scene = PlayScene("Template", false);
  scene["objects"][0]["components"][1].erase("sceneID");
  kiln::SceneManager::LoadSceneFromJson(scene, "second", 2);
  Frame();
  ASSERT_NE(Template::activeInstance(), nullptr);
  // This key is the prefix with an empty ID after it, the name under which an entry time would
  // land if the empty ID were not checked first.
  EXPECT_FALSE(SavedData::HasKey("change_frame_scene_id_"));
}

}  // namespace
}  // namespace VellumTest
