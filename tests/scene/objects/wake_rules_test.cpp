// Wake rules of scene objects against saved scene completion and status values.
#include <gtest/gtest.h>

#include <map>

#include "core/saved_data.h"
#include "scene/scene_status_list.h"
#include "scene/status_bar_controller.h"
#include "tests/scene/objects/objects_fixture.h"

namespace VellumTest {
namespace {

using Quorvik::SavedData;
using Vellum::PlayObj;
using Vellum::ShowHideAction;
using Vellum::StatusBarController;

// Keys of the object "door" with image 3.
std::string K(int scene, const std::string& word) {
  // K(4, "show") gives "scene_completed_4_res_3_action_showdoor". The action word and the object
  // ID are joined without a separator, and the 3 and "door" must match the imgID and objectID set
  // in the test.
  return "scene_completed_" + std::to_string(scene) + "_res_3_action_" + word + "door";
}

class WakeRulesTest : public ObjectsTest {};

// Each case saves its keys, wakes a door with the given rules and then checks three things:
// whether the door is shown, what became of its marker, and how the keys were rewritten.
TEST_F(WakeRulesTest, SceneCompletionActions) {
  using Keys = std::map<std::string, std::string>;  // "" in `after`: the key has no value
  struct Case {
    const char* what;
    // Parallel lists: the action at a position belongs to the scenes at the same position. One
    // entry may list several scenes separated by semicolons, and any one of them being completed
    // satisfies it.
    std::vector<std::string> scenes, actions;
    // A value such as "true" is a fresh completion. The action word itself means that the
    // completion was counted on an earlier wake, and it goes on satisfying the rule.
    Keys before;
    bool visible;  // the object's scene object is active
    int marker;    // -1: untouched (stays active), 0 inactive, 1 active
    // Counting a completion replaces its value with the action word. That happens even if the door
    // stays hidden, as with two show entries of which just one has its scene.
    Keys after;
  } cases[] = {
      {"show waits for any listed scene", {"[scene_id:4];[scene_id:7]"}, {"show"}, {}, false, -1, {{K(4, "show"), ""}}},
      {"a fresh completion of 7 shows it and is counted as show", {"[scene_id:4];[scene_id:7]"}, {"show"},
       {{K(7, "show"), "true"}}, true, -1, {{K(7, "show"), "show"}}},
      {"a counted scene counts again on later wakes", {"[scene_id:4];[scene_id:7]"}, {"show"},
       {{K(7, "show"), "show"}}, true, -1, {{K(7, "show"), "show"}}},
      {"two show entries need two different scenes: one is not enough", {"[scene_id:4]", "[scene_id:7]"},
       {"show", "show"}, {{K(4, "show"), "true"}}, false, -1, {{K(4, "show"), "show"}}},
      {"two show entries with both scenes", {"[scene_id:4]", "[scene_id:7]"}, {"show", "show"},
       {{K(4, "show"), "true"}, {K(7, "show"), "show"}}, true, -1, {{K(4, "show"), "show"}}},
      {"hide waits", {"[scene_id:5]"}, {"hide"}, {}, true, -1, {}},
      {"hide hides once its scene is done", {"[scene_id:5]"}, {"hide"}, {{K(5, "hide"), "true"}}, false, -1,
       {{K(5, "hide"), "hide"}}},
      {"unlock keeps the marker until its scene is done", {"[scene_id:5]"}, {"unlock"}, {}, true, 1, {}},
      {"unlock takes the marker away", {"[scene_id:5]"}, {"unlock"}, {{K(5, "unlock"), "true"}}, true, 0,
       {{K(5, "unlock"), "unlock"}}},
      {"lock shows the marker once its scene is done", {"[scene_id:5]"}, {"lock"}, {{K(5, "lock"), "unlocked"}}, true, 1,
       {{K(5, "lock"), "lock"}}},
      {"bad and zero tokens are skipped", {"[scene_id:x];[scene_id:0];;[scene_id:9]"}, {"show"},
       {{K(9, "show"), "true"}}, true, -1, {{K(9, "show"), "show"}}},
      {"spaces around tokens are trimmed", {"[scene_id:4]; [scene_id:7] "}, {"show"}, {{K(7, "show"), "true"}}, true, -1,
       {{K(7, "show"), "show"}}},
      {"spaces inside the brackets too", {"[scene_id:4];[scene_id: 7]"}, {"show"}, {{K(7, "show"), "true"}}, true, -1,
       {{K(7, "show"), "show"}}},
      {"unknown words do nothing", {"[scene_id:5]"}, {"wobble"}, {{K(5, "wobble"), "true"}}, true, -1,
       {{K(5, "wobble"), "true"}}},
      {"hard_hide alone: soft hide still runs, show does nothing", {"[scene_id:2]", "[scene_id:5]", "[scene_id:6]"},
       {"hard_hide", "hide", "show"}, {{K(2, "hard_hide"), "true"}, {K(5, "hide"), "true"}}, false, -1,
       {{K(2, "hard_hide"), "hard_hide"}, {K(5, "hide"), "hide"}, {K(6, "show"), ""}}},
      {"hard_hide with a hard_show entry skips the soft rules and clears their fresh keys",
       {"[scene_id:2]", "[scene_id:3]", "[scene_id:5]"}, {"hard_hide", "hard_show", "unlock"},
       {{K(2, "hard_hide"), "true"}, {K(5, "unlock"), "true"}}, false, -1,
       {{K(2, "hard_hide"), "hard_hide"}, {K(5, "unlock"), ""}}},
      {"both hard words: a pending hard_show keeps it hidden", {"[scene_id:3]", "[scene_id:8]"},
       {"hard_show", "hard_hide"}, {}, false, -1, {}},
      {"hard_show satisfied shows it", {"[scene_id:3]"}, {"hard_show"}, {{K(3, "hard_show"), "true"}}, true, -1,
       {{K(3, "hard_show"), "hard_show"}}},
  };
  for (const Case& c : cases) {
    // Starts every case from empty saved data; a completion left by the previous case would
    // satisfy rules that are meant to wait.
    SavedData::Clear();
    SavedData::Init();
    for (const auto& [k, v] : c.before) SavedData::SetString(k, v);
    // The marker starts active, so a case that expects it active cannot tell a marker that was
    // switched on from one left alone. Expecting 0 is what proves a change.
    kiln::GameObject* marker = kiln::GameObject::Create("lock");
    // The rules run while the object is activated inside Obj, so the results can be checked at
    // once without running a frame.
    PlayObj* p = Obj("door", [&](PlayObj& o) {
      o.objectID = "door";
      o.imgID = 3;
      o.actionOnSceneCompleteSCENES = c.scenes;
      o.actionOnSceneCompleteACTIONS = c.actions;
      o.sceneLock.reset(marker);
    });
    EXPECT_EQ(p->gameObject()->activeSelf(), c.visible) << c.what;
    // Hiding sets this flag and also deactivates the object. The two must agree in both
    // directions.
    EXPECT_EQ(p->hiddenObject, !c.visible) << c.what;
    if (c.marker >= 0) EXPECT_EQ(marker->activeSelf(), c.marker == 1) << c.what;
    else EXPECT_TRUE(marker->activeSelf()) << c.what;
    for (const auto& [k, v] : c.after) {
      // An empty expected value accepts a missing key as well as one saved as an empty string,
      // since a cleared key may be either.
      if (v.empty()) EXPECT_FALSE(SavedData::HasKey(k) && !SavedData::GetString(k).empty()) << c.what << ": " << k;
      else EXPECT_EQ(SavedData::GetString(k), v) << c.what << ": " << k;
    }
    kiln::DestroyImmediate(p->gameObject());
    kiln::DestroyImmediate(marker);
  }
}

// With a renderer, a show rule whose scene is not completed hides the object, as the first case
// above shows. Here no renderer is added, so staying active means that the rule was skipped.
TEST_F(WakeRulesTest, ObjectsWithoutRenderersIgnoreCompletionActions) {
  kiln::GameObject* go = kiln::GameObject::Create("bare");
  go->SetActive(false);
  auto* p = go->AddComponent<PlayObj>();
  p->actionOnSceneCompleteSCENES = {"[scene_id:4]"};
  p->actionOnSceneCompleteACTIONS = {"show"};
  go->SetActive(true);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(WakeRulesTest, StatusRules) {
  struct Case {
    const char* what;
    // Status values are saved as text between 0 and 1. A key with "_history_" records that the
    // status once had the value at its end, so "fed_history_0.13" answers a rule for 13.
    std::map<std::string, std::string> saved;  // status values and other keys before the wake
    // Status key, percentage and action. The comparison is strict: an unsaved status reads 0.5, or
    // 50, which is above 40 but not above 50. A Show rule that is not met hides the object, and a
    // Hide rule that is not met shows it.
    std::vector<Vellum::ActionWhenReachingSpecificStatusValue> threshold;
    // Compared with the status as a whole percentage: 0.125 gives 12.5, which rounds to the even
    // 12, so a rule for 12 matches and one for 13 does not. These rules come after the thresholds
    // and leave an object alone that those have hidden.
    std::vector<Vellum::ShowIfStatusIsOfSpecificValueStruct> equal;
    bool visible;
  } cases[] = {
      {"never saved reads 0.5: above 40", {}, {{"clean", 40, ShowHideAction::Show}}, {}, true},
      {"never saved reads 0.5: not above 50", {}, {{"clean", 50, ShowHideAction::Show}}, {}, false},
      {"hide above the threshold", {{"clean", "0.9"}}, {{"clean", 50, ShowHideAction::Hide}}, {}, false},
      {"hide shows below the threshold", {{"clean", "0.2"}}, {{"clean", 50, ShowHideAction::Hide}}, {}, true},
      {"the last threshold rule decides", {{"clean", "0.6"}},
       {{"clean", 50, ShowHideAction::Hide}, {"clean", 50, ShowHideAction::Show}}, {}, true},
      {"0.125 is 12 (halves to even)", {{"fed", "0.125"}}, {}, {{"fed", 12, ShowHideAction::Show}}, true},
      {"0.125 is not 13; no memory, no history: hidden", {{"fed", "0.125"}}, {}, {{"fed", 13, ShowHideAction::Show}},
       false},
      {"not equal, but the status once was 0.13", {{"fed", "0.2"}, {"fed_history_0.13", ""}}, {},
       {{"fed", 13, ShowHideAction::Show}}, true},
      {"a bar rule once hid it: stays hidden", {{"fed", "0.2"}, {"fed_history_0.13", ""}, {"door_show_hide_eq", "0"}}, {},
       {{"fed", 13, ShowHideAction::Show}}, false},
      {"a bar rule once showed it", {{"fed", "0.2"}, {"door_show_hide_eq", "1"}}, {}, {{"fed", 13, ShowHideAction::Show}},
       true},
      {"hide rule at equality hides", {{"fed", "0.3"}}, {}, {{"fed", 30, ShowHideAction::Hide}}, false},
      {"no history hides at the first rule; once both actions are seen a mismatch does nothing", {{"fed", "0.3"}},
       {}, {{"fed", 50, ShowHideAction::Show}, {"fed", 40, ShowHideAction::Hide}}, false},
      {"equality rules skip hidden objects", {{"clean", "0.1"}, {"fed", "0.3"}}, {{"clean", 50, ShowHideAction::Show}},
       {{"fed", 30, ShowHideAction::Show}}, false},
  };
  for (const Case& c : cases) {
    SavedData::Clear();
    SavedData::Init();
    for (const auto& [k, v] : c.saved) {
      // The remembered result of a bar rule is saved as an integer, 0 for hidden and 1 for shown,
      // while the other keys hold text. The ending of the key decides which setter is used.
      if (k.ends_with("_show_hide_eq")) SavedData::SetInt(k, std::stoi(v));
      else SavedData::SetString(k, v);
    }
    PlayObj* p = Obj("door", [&](PlayObj& o) {
      o.objectID = "door";
      o.actionsOnStatusChange = c.threshold;
      o.showIfStatusIsOfSpecificValue = c.equal;
    });
    EXPECT_EQ(p->gameObject()->activeSelf(), c.visible) << c.what;
    kiln::DestroyImmediate(p->gameObject());
  }
}

TEST_F(WakeRulesTest, ImagesFollowTheSceneListAndTheHighestExceededThreshold) {
  // Three separate empty sprites. They hold no picture and are told apart by pointer.
  auto a = std::make_shared<kiln::Sprite>(), b = std::make_shared<kiln::Sprite>(), c = std::make_shared<kiln::Sprite>();
  Vellum::SceneStatusList::SetStatusEntry("kitchen", Vellum::SceneStatusList::COMPLETED, true);
  StatusBarController::SetStatValue("clean", 0.55f);
  PlayObj* p = Obj("door", [&](PlayObj& o) {
    // The garden has no completed entry and the second rule asks for a different kitchen status,
    // so just the third rule fits. An object that took the first kitchen rule would show `b`.
    o.imageChangeRules = {{"garden", Vellum::SceneStatusList::COMPLETED, a},
                          {"kitchen", Vellum::SceneStatusList::NONE, b},
                          {"kitchen", Vellum::SceneStatusList::COMPLETED, c}};
  });
  EXPECT_EQ(p->GetComponent<kiln::SpriteRenderer>()->sprite, c);

  PlayObj* q = Obj("bowl", [&](PlayObj& o) {
    // The status is 55. The sprite `c` belongs to both rules that must lose, so taking 40 because
    // it comes later, or 60 although it is not reached, would show up as `c` in place of `b`.
    o.ImageChangeWhenStatusIsHigherThan = {{"clean", 20, a}, {"clean", 50, b}, {"clean", 40, c}, {"clean", 60, c}};
  });
  // 20 and 50 are exceeded; 40 is not above the last considered (50) and is ignored; 60 is not exceeded.
  EXPECT_EQ(q->GetComponent<kiln::SpriteRenderer>()->sprite, b);
}

TEST_F(WakeRulesTest, StatusValuesAreWrittenTheSameUnderEveryLanguage) {
  // German writes decimals with a comma. If the current culture were used for saving, the value
  // would become "0,5" and the history keys would change with it.
  kiln::Culture::SetCurrent(kiln::Culture::Named("de-DE"));
  // Two writes in a row: the status key keeps the last value, while each write leaves a history
  // key of its own.
  StatusBarController::SetStatValue("clean", 0.3f);
  StatusBarController::SetStatValue("clean", 0.5f);
  EXPECT_EQ(SavedData::GetString("clean"), "0.5");
  EXPECT_TRUE(SavedData::HasKey("clean_history_0.3"));
  EXPECT_TRUE(SavedData::HasKey("clean_history_0.5"));
  EXPECT_FLOAT_EQ(StatusBarController::GetStatValue("clean"), 0.5f);
  // Goes back to the invariant culture so that later tests do not run under the German one, and
  // shows that the saved value reads the same under both.
  kiln::Culture::SetCurrent(kiln::Culture::Invariant());
  EXPECT_FLOAT_EQ(StatusBarController::GetStatValue("clean"), 0.5f);
  EXPECT_FLOAT_EQ(StatusBarController::GetStatValue("never"), 0.5f);
  SavedData::SetString("odd", "abc");
  // Text that is not a number reads as 0, unlike a key that was never saved, which reads as 0.5.
  EXPECT_FLOAT_EQ(StatusBarController::GetStatValue("odd"), 0.0f);
}

}  // namespace
}  // namespace VellumTest
