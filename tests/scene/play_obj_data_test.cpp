// The scene object's record: event numbers, subtype codes, field names and defaults as scene
// files give them.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "scene/object_sub_type.h"
#include "scene/play_obj.h"
#include "tests/engine/core/fixture.h"

namespace Vellum {
namespace {

using kiln::test::WorldTest;

// Pins the values that scene files depend on: event numbers and names, subtype and alignment
// codes, field keys and defaults. The enum tests need no world; the PlayObj tests run in one,
// where a JSON scene is loaded into components, frames carry the transform between the object and
// its PlayObj, and Instantiate copies the fields. The last test covers the way an event is read
// from and written to a file. A changed number or key here means that existing scenes read
// differently.
TEST(PlayObjEvent, NumbersAreFixedAndTenToFifteenAreUnnamed) {
  struct Case { PlayObj::Event e; int value; const char* name; };
  const Case cases[] = {{PlayObj::NONE, 0, "NONE"},       {PlayObj::HOLD, 1, "HOLD"},
                        {PlayObj::TOUCH_START, 2, "TOUCH_START"}, {PlayObj::TOUCH_END, 3, "TOUCH_END"},
                        {PlayObj::START, 4, "START"},     {PlayObj::END, 5, "END"},
                        {PlayObj::IDLE, 6, "IDLE"},       {PlayObj::CLICK, 7, "CLICK"},
                        {PlayObj::CORRECT, 8, "CORRECT"}, {PlayObj::WRONG, 9, "WRONG"},
                        {PlayObj::INTERACTIVE, 16, "INTERACTIVE"}, {PlayObj::ON_SNAP, 17, "ON_SNAP"},
                        {PlayObj::ON_ERASE, 18, "ON_ERASE"}, {PlayObj::CODE_ANI, 19, "CODE_ANI"},
                        {PlayObj::PERFECT, 20, "PERFECT"}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.e), c.value);
    EXPECT_STREQ(PlayObj::Name(c.e), c.name);
  }
  // 12 lies in the unnamed gap, so its name is its digits; reading the string "12" in
  // PlayObjEventKeys turns it back into the same event.
  EXPECT_STREQ(PlayObj::Name(static_cast<PlayObj::Event>(12)), "12");
}

TEST(ObjectSubType, RewardAndNoteShareFifty) {
  // Two names for one value: code that holds only the subtype cannot tell them apart, and a switch
  // cannot have a case for each.
  EXPECT_EQ(ObjectSubType::TYPE_REWARD, ObjectSubType::TYPE_NOTE);
  EXPECT_EQ(ObjectSubType::TYPE_SMART_OBJECT, 29);
  EXPECT_EQ(ObjectSubType::TYPE_MAIN_PLAYER, 61);
  EXPECT_EQ(ObjectSubType::TYPE_RANDOM_OBJECT, 65);
}

TEST(ObjectAlignment, CornersAreTheSumsOfTheirSides) {
  // ObjectAlignment does not convert to int by itself when added, so the sums are taken on the
  // cast values. Renumbering a side means renumbering its corners too.
  auto v = [](ObjectAlignment a) { return static_cast<int>(a); };
  EXPECT_EQ(v(ObjectAlignment::ALIGN_TOP_LEFT), v(ObjectAlignment::ALIGN_TOP) + v(ObjectAlignment::ALIGN_LEFT));
  EXPECT_EQ(v(ObjectAlignment::ALIGN_BOTTOM_RIGHT), v(ObjectAlignment::ALIGN_BOTTOM) + v(ObjectAlignment::ALIGN_RIGHT));
  EXPECT_EQ(v(ObjectAlignment::SNAP_LEFT), 22);
  EXPECT_EQ(v(ObjectAlignment::SNAP_RIGHT), 50);
}

class PlayObjDataTest : public WorldTest {};

TEST_F(PlayObjDataTest, SceneFileFieldsAndDefaults) {
  // The keys are written as the scene files spell them, audioVoulme included, and the two object
  // lists differ: ObjectID in one, objectID in the other. The door lists "b" in touchTransferList
  // before that object appears in the file.
  kiln::Json scene = kiln::Json::parse(R"({"objects": [
    {"id": "a", "name": "door", "components": [{"type": "PlayObj", "objectID": "door", "imgID": 7,
      "sceneLink": "second", "alignment": 2, "subtype": 29,
      "clickSound": {"audioVoulme": 0.5, "soundEndCheck": true},
      "ShowOrHideOtherObjectsOnClick": [{"ObjectID": "key", "action": 1}],
      "actionsOnStatusChange": [{"statusBar": "clean", "isHigherThan": 50, "action": 1}],
      "PlayDBAnimationForOtherObjects": [{"objectID": "cat", "action": 8, "animation": "jump"}],
      "actionOnSceneCompleteSCENES": ["[scene_id:12];[scene_id:15]"], "actionOnSceneCompleteACTIONS": ["show"],
      "touchTransferList": ["b"]}]},
    {"id": "b", "name": "key", "components": [{"type": "PlayObj", "objectID": "key"}]},
    {"name": "plain", "components": [{"type": "PlayObj"}]}
  ]})");
  // Fatal on failure, because the results of Find are dereferenced right below.
  ASSERT_NE(kiln::SceneManager::LoadSceneFromJson(scene, "data"), nullptr);
  PlayObj* door = kiln::GameObject::Find("door")->GetComponent<PlayObj>();
  PlayObj* key = kiln::GameObject::Find("key")->GetComponent<PlayObj>();
  PlayObj* plain = kiln::GameObject::Find("plain")->GetComponent<PlayObj>();
  ASSERT_TRUE(door && key && plain);
  EXPECT_EQ(door->objectID, "door");
  EXPECT_EQ(door->imgID, 7);
  EXPECT_EQ(door->sceneLink, "second");
  EXPECT_EQ(door->alignment, ObjectAlignment::ALIGN_RIGHT);
  EXPECT_EQ(door->subtype, ObjectSubType::TYPE_SMART_OBJECT);
  // 0.5 differs from the default of 1.0 checked on the plain object, so it must have come from the
  // file.
  EXPECT_FLOAT_EQ(door->clickSound.audioVoulme, 0.5f);
  EXPECT_TRUE(door->clickSound.soundEndCheck);
  // A sound entry may set its volume and flags without naming a clip.
  EXPECT_FALSE(door->clickSound.hasClip());
  ASSERT_EQ(door->ShowOrHideOtherObjectsOnClick.size(), 1u);
  EXPECT_EQ(door->ShowOrHideOtherObjectsOnClick[0].action, ShowHideAction::Hide);
  ASSERT_EQ(door->actionsOnStatusChange.size(), 1u);
  EXPECT_EQ(door->actionsOnStatusChange[0].isHigherThan, 50);
  ASSERT_EQ(door->PlayDBAnimationForOtherObjects.size(), 1u);
  // This Action has its own numbering: 8 is Touch_Start here, while 8 is CORRECT among the PlayObj
  // events.
  EXPECT_EQ(door->PlayDBAnimationForOtherObjects[0].action, PlayDBAnimationForOtherObject::Action::Touch_Start);
  // One entry holds both scene ids as a single string; loading does not split it.
  EXPECT_EQ(door->actionOnSceneCompleteSCENES.at(0), "[scene_id:12];[scene_id:15]");
  ASSERT_EQ(door->touchTransferList.size(), 1u);
  // References go by the "id" of the object, "b", not by its name or objectID, and resolve to the
  // PlayObj on it even though it comes later in the file.
  EXPECT_EQ(door->touchTransferList[0].get(), key);

  // Defaults of an object the scene leaves unset.
  EXPECT_FLOAT_EQ(plain->clickSound.audioVoulme, 1.0f);
  EXPECT_TRUE(plain->inputAllowed);
  EXPECT_TRUE(plain->visible);
  EXPECT_FLOAT_EQ(plain->animationSpeed, 4.0f);
  EXPECT_FLOAT_EQ(plain->amplitude, -0.2f);
  EXPECT_EQ(plain->alignment, ObjectAlignment::ALIGN_NONE);
}

TEST_F(PlayObjDataTest, StartTakesTheLogicalTransformAndTheFrameAppliesIt) {
  kiln::GameObject* go = kiln::GameObject::Create("piece");
  go->transform()->set_position({1, 2, 0});
  go->transform()->set_localScale({2, 2, 1});
  PlayObj* p = go->AddComponent<PlayObj>();
  // The first frame starts the component, which takes position and scale from the transform.
  // Setting them on p afterwards changes the logical values, and the next frame writes those to
  // the transform.
  kiln::PlayerLoop::Frame();
  EXPECT_EQ(p->position(), (kiln::Vector3{1, 2, 0}));
  EXPECT_EQ(p->scale(), (kiln::Vector3{2, 2, 1}));
  EXPECT_FALSE(p->isButton);
  p->set_position({3, 4, 0});
  p->set_rotation2D(90);
  kiln::PlayerLoop::Frame();
  EXPECT_EQ(go->transform()->position(), (kiln::Vector3{3, 4, 0}));
  EXPECT_NEAR(go->transform()->eulerAngles().z, 90, 1e-3);
}

TEST_F(PlayObjDataTest, AClonedObjectKeepsItsDesignerFields) {
  kiln::GameObject* go = kiln::GameObject::Create("piece");
  PlayObj* p = go->AddComponent<PlayObj>();
  p->objectID = "cat";
  // One action appears twice with different frames, so the copy has to keep both entries in order
  // and not merge them by action.
  p->PlayAnimationFromSkeletalACTION = {"click_ani", "click_ani"};
  p->PlayAnimationFromSkeletalFRAME = {"jump", "spin"};
  PlayObj* copy = kiln::Instantiate(p);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->objectID, "cat");
  EXPECT_EQ(copy->PlayAnimationFromSkeletalFRAME, (std::vector<std::string>{"jump", "spin"}));
}

}  // namespace
}  // namespace Vellum

namespace VellumTest {
namespace {

TEST(PlayObjEventKeys, ScenesNameEventsByNumberOrName) {
  kiln::FieldContext ctx;
  // The failing rows are intended, so their messages are kept out of the test output.
  ctx.log = false;
  struct Case {
    kiln::Json value;
    bool ok;
    Vellum::PlayObjEvent::Event expect;
  } cases[] = {
      {7, true, Vellum::PlayObjEvent::CLICK},
      {"CLICK", true, Vellum::PlayObjEvent::CLICK},
      {"TOUCH_START", true, Vellum::PlayObjEvent::TOUCH_START},
      {"12", true, static_cast<Vellum::PlayObjEvent::Event>(12)},
      {"CLIK", false, Vellum::PlayObjEvent::NONE},
      {kiln::Json::object(), false, Vellum::PlayObjEvent::NONE},
  };
  for (const Case& c : cases) {
    // Starts as NONE, which is also what the failing rows expect: a bad name or a value of the
    // wrong type must leave no other event behind.
    Vellum::PlayObjEvent::Event e = Vellum::PlayObjEvent::NONE;
    EXPECT_EQ(kiln::FieldIO<Vellum::PlayObjEvent::Event>::Read(c.value, e, ctx), c.ok) << c.value.dump();
    EXPECT_EQ(e, c.expect) << c.value.dump();
  }
  // Reading accepts names as well, but writing gives the number, so a scene that says "CLICK"
  // comes back as 7 once saved.
  kiln::Json written = kiln::FieldIO<Vellum::PlayObjEvent::Event>::Write(Vellum::PlayObjEvent::CLICK, ctx);
  EXPECT_EQ(written, 7) << "files keep the numbers";
}

}  // namespace
}  // namespace VellumTest
