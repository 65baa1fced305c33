// Scene object events and their reactions: slot animations, particles, sounds, status values,
// show and hide of other objects, scene links, and the click chain's guards.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "engine/audio/audio_source.h"
#include "scene/status_bar_controller.h"
#include "tests/scene/objects/objects_fixture.h"

namespace VellumTest {
namespace {

using Vellum::PlayObj;
using Vellum::ShowHideAction;
using Vellum::StatusBarController;
using Strings = std::vector<std::string>;

// Fixture for the event tests. It keeps the camera because sounds without their own source play on
// the camera's object, and a test compares the two. RecordingSlots writes down slot and particle
// calls in order, so most tests clear that record after the first frame and then compare it whole.
class EventsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    camera = MainCamera();
  }
  static RecordingSlots* Slots(PlayObj* p) { return p->GetComponent<RecordingSlots>(); }
  // A click sound of 0.2 s.
  static std::shared_ptr<kiln::AudioClip> Beep() {
    return kiln::AudioClip::Create("beep", std::vector<float>(4410, 0.1f), 1, 22050);
  }
  kiln::Camera* camera = nullptr;
};

// Each event plays its slot first and its particles second. CORRECT also raises the listed
// statuses by hundredths: 0.5 + 25/100 is 0.75. The home button drops START and IDLE before either
// step, yet still reacts to CLICK.
TEST_F(EventsTest, EventsPlayTheirSlotAndParticlesAndCorrectRaisesStatus) {
  struct Case {
    const char* what;
    const char* name;
    PlayObj::Event key;
    Strings calls;
    float clean;  // status "clean" afterwards (0.5 when never saved)
  } cases[] = {
      {"click", "cat", PlayObj::CLICK, {"slot CLICK", "particle CLICK"}, 0.5f},
      {"correct raises the status by 25 hundredths", "cat", PlayObj::CORRECT, {"slot CORRECT", "particle CORRECT"}, 0.75f},
      {"wrong", "cat", PlayObj::WRONG, {"slot WRONG", "particle WRONG"}, 0.5f},
      {"the home button ignores START entirely", "btn_home", PlayObj::START, {}, 0.5f},
      {"the home button ignores IDLE entirely", "btn_home", PlayObj::IDLE, {}, 0.5f},
      {"the home button still takes CLICK", "btn_home", PlayObj::CLICK, {"slot CLICK", "particle CLICK"}, 0.5f},
  };
  for (const Case& c : cases) {
    // Back to the unsaved default of 0.5. Without this, the 0.75 from the CORRECT case would still
    // be there for the WRONG case.
    Quorvik::SavedData::DeleteKey("clean");
    PlayObj* p = Obj(c.name, [](PlayObj& o) { o.statusIncreaseOnCorrectAction = {{25, "clean"}}; }, true);
    Frame();  // Start fires START and IDLE
    // Drops the calls made by START and IDLE, so that the record holds just the event under test.
    Slots(p)->calls.clear();
    p->TriggerEvent(c.key);
    EXPECT_EQ(Slots(p)->calls, c.calls) << c.what;
    EXPECT_FLOAT_EQ(StatusBarController::GetStatValue("clean"), c.clean) << c.what;
    kiln::DestroyImmediate(p->gameObject());
  }
}

// START finishes both its slot and its particles before IDLE begins; the comparison covers order
// as well as content.
TEST_F(EventsTest, StartFiresStartThenIdle) {
  PlayObj* p = Obj("cat", [](PlayObj&) {}, true);
  Frame();
  EXPECT_EQ(Slots(p)->calls, (Strings{"slot START", "particle START", "slot IDLE", "particle IDLE"}));
}

// HOLD has particles but no slot of its own. They start after both TOUCH_START calls and are
// stopped after both TOUCH_END calls, so a press and its release leave no hold effect running.
TEST_F(EventsTest, PointerDownAndUpFireTouchEventsAndHoldParticles) {
  PlayObj* p = Obj("btn_play", [](PlayObj&) {}, true);
  Frame();
  Slots(p)->calls.clear();
  p->OnPointerDown();
  EXPECT_TRUE(p->dragging);
  EXPECT_TRUE(p->isTouching);  // a button: the press spring runs
  p->OnPointerUp();
  EXPECT_FALSE(p->dragging);
  EXPECT_FALSE(p->isTouching);
  EXPECT_EQ(Slots(p)->calls, (Strings{"slot TOUCH_START", "particle TOUCH_START", "particle HOLD", "slot TOUCH_END",
                                      "particle TOUCH_END", "particle stop HOLD"}));
  Slots(p)->calls.clear();
  // Turning touches off blocks all three pointer handlers, including a click that arrives without
  // a press before it.
  p->EnableTouches(false);
  p->OnPointerDown();
  p->OnPointerClick();
  p->OnPointerUp();
  EXPECT_TRUE(Slots(p)->calls.empty());
}

// One click runs several reactions together: the sound, the CLICK event, the status values and the
// show and hide rules. The status amount is in hundredths, so 80 is stored as 0.8.
TEST_F(EventsTest, AClickPlaysTheSoundSetsStatusAndShowsAndHidesOthers) {
  PlayObj* key = Obj("key", [](PlayObj& o) { o.objectID = "key"; });
  PlayObj* cat = Obj("cat", [](PlayObj& o) { o.objectID = "cat"; });
  cat->gameObject()->SetActive(false);  // inactive objects are found too
  PlayObj* p = Obj("door", [&](PlayObj& o) {
    o.clickSound.audioClip = Beep();
    o.setStatusBarAmountOnClick = {{"fed", 80}};
    o.ShowOrHideOtherObjectsOnClick = {{"key", ShowHideAction::Hide}, {"cat", ShowHideAction::Show}};
  }, true);
  Frame();
  Slots(p)->calls.clear();
  p->OnPointerClick();
  // The object was given just a clip. The source is filled in when the sound is played, and it
  // belongs to the camera's object.
  ASSERT_TRUE(p->clickSound.source);
  EXPECT_TRUE(p->clickSound.source->isPlaying());
  EXPECT_EQ(p->clickSound.source->gameObject(), camera->gameObject());
  EXPECT_EQ(Slots(p)->calls, (Strings{"slot CLICK", "particle CLICK"}));
  EXPECT_FLOAT_EQ(StatusBarController::GetStatValue("fed"), 0.8f);
  EXPECT_FALSE(key->gameObject()->activeSelf());
  EXPECT_TRUE(cat->gameObject()->activeSelf());
}

// Whether the CLICK event fires and whether a sound starts are separate decisions. A drag beyond
// the tap limit stops both, while a fully transparent sprite mutes the click sound but still fires
// the event. The touch-start sound steps in when there is no click sound, and it plays whatever
// the alpha is.
TEST_F(EventsTest, ClickGuards) {
  struct Case {
    const char* what;
    float dragged;   // touchDistance before the click (screen 768 high: a tap is at most 76)
    float alpha;     // sprite alpha
    bool clickClip;  // else only a touch-start sound
    bool event;      // CLICK fired
    bool sound;      // a sound started
  } cases[] = {
      {"a tap", 10, 1, true, true, true},
      {"a drag of 76 pixels still taps", 76, 1, true, true, true},
      {"a drag of 77 pixels is no click", 77, 1, true, false, false},
      {"a transparent sprite clicks silently", 0, 0, true, true, false},
      {"without a click sound the touch-start sound plays", 0, 1, false, true, true},
      {"the touch-start sound ignores transparency", 0, 0, false, true, true},
  };
  for (const Case& c : cases) {
    PlayObj* p = Obj("door", [&](PlayObj& o) {
      (c.clickClip ? o.clickSound : o.touchStartSound).audioClip = Beep();
      o.GetComponent<kiln::SpriteRenderer>()->color.a = c.alpha;
    }, true);
    Frame();
    Slots(p)->calls.clear();
    // Set directly in place of a simulated drag; the click handler reads this distance to tell a
    // tap from a drag. 76 and 77 lie on either side of the limit.
    p->touchDistance = c.dragged;
    p->OnPointerClick();
    // The emptiness test comes first because a refused click leaves no entry to index.
    bool event = !Slots(p)->calls.empty() && Slots(p)->calls[0] == "slot CLICK";
    EXPECT_EQ(event, c.event) << c.what;
    Vellum::ZelkSound& s = c.clickClip ? p->clickSound : p->touchStartSound;
    // The source stays null if the sound was not played, so it is tested before isPlaying is
    // called.
    EXPECT_EQ(s.source && s.source->isPlaying(), c.sound) << c.what;
    kiln::DestroyImmediate(p->gameObject());
  }
}

// A click is passed on along touchTransferList, and an object that is already handling a click
// ignores a second one. That is what ends the loop between a, b and c, with one CLICK for each of
// them.
TEST_F(EventsTest, TouchTransferFollowsTheListAndACycleEndsAfterOneRound) {
  PlayObj* a = Obj("a", [](PlayObj&) {}, true);
  PlayObj* b = Obj("b", [](PlayObj&) {}, true);
  PlayObj* c = Obj("c", [](PlayObj&) {}, true);
  PlayObj* off = Obj("off", [](PlayObj& o) { o.inputAllowed = false; }, true);
  // The lists refer to each other in a ring, so they can be filled in only after all the objects
  // exist.
  a->touchTransferList = {kiln::Ref<PlayObj>(b), kiln::Ref<PlayObj>(off)};
  b->touchTransferList = {kiln::Ref<PlayObj>(c), kiln::Ref<PlayObj>(a)};
  c->touchTransferList = {kiln::Ref<PlayObj>(a), kiln::Ref<PlayObj>(b)};
  Frame();
  for (PlayObj* p : {a, b, c, off}) Slots(p)->calls.clear();
  a->OnPointerClick();  // a -> b -> c -> (a, b already clicking) ; a -> off (input off)
  for (PlayObj* p : {a, b, c}) EXPECT_EQ(Slots(p)->calls, (Strings{"slot CLICK", "particle CLICK"})) << p->name();
  EXPECT_TRUE(Slots(off)->calls.empty());
  // The next click runs the whole chain again.
  Slots(c)->calls.clear();
  // The mark that an object is handling a click must be cleared once the round is over; if it
  // stayed set, c would record nothing here.
  a->OnPointerClick();
  EXPECT_EQ(Slots(c)->calls, (Strings{"slot CLICK", "particle CLICK"}));
}

// The second argument of PlaySound forces a restart. Playback time shows the difference: it stays
// at t after an unforced call and falls below t after a forced one.
TEST_F(EventsTest, AnUnforcedSoundDoesNotRestartWhileItPlaysAForcedOneDoes) {
  PlayObj* p = Obj("door");
  p->clickSound.audioClip = Beep();
  p->PlaySound(p->clickSound, false, false);
  // Three frames are 0.05 s, well inside the 0.2 s clip, so the sound is still running when it is
  // requested again.
  Frames(3);
  float t = p->clickSound.source->time();
  ASSERT_GT(t, 0.0f);
  p->PlaySound(p->clickSound, false, false);
  EXPECT_FLOAT_EQ(p->clickSound.source->time(), t);
  p->PlaySound(p->clickSound, true, false);
  EXPECT_LT(p->clickSound.source->time(), t);
}

// Each frame the transform is rebuilt from the logical values and the animation deltas. Position
// and rotation are added: 1 + 0.5 is 1.5 and 2 - 1 is 1. Scale is multiplied by one plus the
// delta: 2 * 1.5 is 3 and 2 * 0.5 is 1, where adding would give 2.5 and 1.5.
TEST_F(EventsTest, LogicalTransformPlusAnimationDeltasEveryFrame) {
  PlayObj* p = Obj("cat", [](PlayObj& o) { o.transform()->set_position({1, 2, 0}); }, true);
  Frame();
  RecordingSlots* s = Slots(p);
  s->delta.position = {0.5f, -1, 0};
  s->delta.rotation = 30;
  s->delta.scale = {0.5f, -0.5f, 0};
  p->set_scale({2, 2, 1});
  Frame();
  kiln::Vector3 pos = p->transform()->position();
  EXPECT_FLOAT_EQ(pos.x, 1.5f);
  EXPECT_FLOAT_EQ(pos.y, 1.0f);
  EXPECT_FLOAT_EQ(p->transform()->localScale().x, 3.0f);
  EXPECT_FLOAT_EQ(p->transform()->localScale().y, 1.0f);
  EXPECT_NEAR(p->transform()->eulerAngles().z, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p->position().x, 1.0f);  // the logical position is not changed by animation
  // With the deltas at zero the transform returns to the logical position, which shows that deltas
  // do not pile up from frame to frame.
  s->delta = {};
  Frame();
  EXPECT_FLOAT_EQ(p->transform()->position().x, 1.0f);
}

TEST_F(EventsTest, ASceneLinkOpensThatSceneThroughTheTemplate) {
  // The test has to start settled in another scene, otherwise arriving in the third one would
  // prove nothing about the link. A negative answer from SettleIn counts as failure.
  Open("second");
  ASSERT_GE(SettleIn("second"), 0);
  PlayObj* p = Obj("door", [](PlayObj& o) { o.sceneLink = "third"; });
  Frame();
  p->OnPointerClick();
  EXPECT_GE(SettleIn("third"), 0);
}

TEST_F(EventsTest, ALinkToTheActiveSceneOrOutsideTheBuildListDoesNothing) {
  Open("second");
  ASSERT_GE(SettleIn("second"), 0);
  PlayObj* same = Obj("same", [](PlayObj& o) { o.sceneLink = "second"; });
  PlayObj* nowhere = Obj("nowhere", [](PlayObj& o) { o.sceneLink = "nowhere"; });
  Frame();
  same->OnPointerClick();
  nowhere->OnPointerClick();
  // Two seconds of frames, which gives a scene change started by mistake time to show before the
  // active scene is compared.
  Frames(120);
  EXPECT_EQ(ActiveName(), "second");
}

}  // namespace
}  // namespace VellumTest
