// Skeletal parts of scene objects: animations by event key and their queue, animations of other
// objects, the frame chosen by a scene visit, the link box from the skeleton's bounds, and the
// skeletal helper components.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/saved_data.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "scene/change_skeletal_animation_on_click.h"
#include "scene/play_skeletal_animation_on_click.h"
#include "scene/remove_attachment.h"
#include "scene/skeletal_smart_controller.h"
#include "tests/scene/objects/objects_fixture.h"

namespace VellumTest {
namespace {

using Vellum::PlayObj;
using Action = Vellum::PlayDBAnimationForOtherObject::Action;

// One bone, two slots with 2 x 1 and 1 x 1 unit regions, and animations without keys of the
// given durations.
std::shared_ptr<kiln::SkeletonData> Data() {
  kiln::FieldContext ctx;
  // The default mix starts at 0.3 so that a later 0 shows that playing an animation changed it.
  // The slots name attachments that the skin built below has to supply.
  auto d = kiln::SkeletonData::Parse(kiln::Json::parse(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "head", "attachment": "head"}, {"name": "hat", "attachment": "hat"}],
    "mix": {"default": 0.3},
    "animations": [{"name": "appear", "duration": 0.5}, {"name": "idle", "duration": 1},
                   {"name": "click", "duration": 0.3}, {"name": "hold", "duration": 0.4},
                   {"name": "correct", "duration": 0.2}, {"name": "wave", "duration": 0.2}]})"),
                                     ctx);
  auto skin = std::make_shared<kiln::Skin>("default");
  // Makes a region from a size in pixels at 10 pixels per unit, so 20 x 10 pixels become 2 x 1
  // units. The sprite and the attachment must use the same scale for their sizes to agree.
  auto region = [](const char* name, int w, int h, kiln::Vector2 at) {
    auto a = std::make_shared<kiln::RegionAttachment>();
    a->name = name;
    a->sprite = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(w, h), kiln::Rect(0, 0, float(w), float(h)),
                                     {0.5f, 0.5f}, 10);
    a->width = w / 10.0f;
    a->height = h / 10.0f;
    a->x = at.x;
    a->y = at.y;
    return a;
  };
  // The slot indices follow the order of the slots in the JSON above: 0 is head, 1 is hat.
  // Reordering them there means changing them here.
  skin->SetAttachment(0, "head", region("head", 20, 10, {0, 0}));
  skin->SetAttachment(1, "hat", region("hat", 10, 10, {0.5f, 1}));
  d->skins.push_back(skin);
  return d;
}

class SkeletalTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MainCamera();
    // Made anew for each test, because playing an animation writes to the shared data by setting
    // its default mix.
    data = Data();
    // Collects the log messages so that a test can look for one. The returned id is needed to take
    // the hook off again.
    hook = kiln::Debug::AddLogHook([this](kiln::LogType, const std::string& m) { log.push_back(m); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be gone before the fixture is; a later log
    // message would otherwise write into a destroyed `log`.
    kiln::Debug::RemoveLogHook(hook);
    ObjectsTest::TearDown();
  }
  // A scene object with a skeleton; `setup` fills its fields before it wakes.
  template <class F>
  PlayObj* Skel(const std::string& name, F setup) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    // The skeleton data, the renderer and the fields must be there when the object wakes, so it
    // stays inactive until `setup` has run.
    go->SetActive(false);
    auto* sk = go->AddComponent<kiln::SkeletonAnimation>();
    sk->skeletonDataAsset = data;
    go->AddComponent<kiln::SkeletonRenderer>();
    auto* p = go->AddComponent<PlayObj>();
    setup(*p);
    go->SetActive(true);
    return p;
  }
  static kiln::SkeletonAnimation* Sk(PlayObj* p) { return p->GetComponent<kiln::SkeletonAnimation>(); }
  static std::string Current(PlayObj* p) { return Sk(p)->currentAnimationName(); }
  // Two parallel lists: an event key and the animation at the same position. "on_hold_ani"
  // therefore plays "hold". There is no entry for WRONG or END, which the tests use as events
  // without an animation.
  static void Keys(PlayObj& p) {
    p.PlayAnimationFromSkeletalACTION = {"appear_ani", "idle_ani", "click_ani", "on_hold_ani", "correct_ani"};
    p.PlayAnimationFromSkeletalFRAME = {"appear", "idle", "click", "hold", "correct"};
  }
  // Turns seconds into frames at 60 per second, rounded to the nearest: 0.6 becomes 36 frames and
  // 0.15 becomes 9.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  std::shared_ptr<kiln::SkeletonData> data;
  std::vector<std::string> log;
  int hook = 0;
};

TEST_F(SkeletalTest, StartAppearsThenIdlesAndEventsPlayTheirAnimationThenIdle) {
  PlayObj* p = Skel("cat", Keys);
  Frame();
  EXPECT_EQ(Current(p), "appear");
  EXPECT_FLOAT_EQ(data->defaultMix, 0);  // set to 0 by every skeletal play
  // The appear animation lasts 0.5 s, so after 0.6 s the idle animation queued behind it has taken
  // over.
  Seconds(0.6f);
  EXPECT_EQ(Current(p), "idle");
  EXPECT_TRUE(Sk(p)->GetCurrent(0)->loop);
  struct Case {
    PlayObj::Event key;
    // WRONG and END have no key in the lists, so the idle animation simply goes on.
    const char* plays;  // right after the event
  } cases[] = {{PlayObj::CLICK, "click"}, {PlayObj::CORRECT, "correct"}, {PlayObj::WRONG, "idle"},
               {PlayObj::HOLD, "hold"}, {PlayObj::END, "idle"}};
  for (const Case& c : cases) {
    p->TriggerEvent(c.key);
    EXPECT_EQ(Current(p), c.plays) << PlayObj::Name(c.key);
    // Longer than the longest animation started here, hold with 0.4 s, so a one-shot has ended and
    // whatever was queued behind it is playing.
    Seconds(0.5f);
    // Back to idle after a one-shot; the hold animation is queued looping after itself.
    EXPECT_EQ(Current(p), c.key == PlayObj::HOLD ? "hold" : "idle") << PlayObj::Name(c.key);
    // The looping hold does not return to idle by itself. Without this reset the END case would
    // still find "hold" playing.
    if (c.key == PlayObj::HOLD) Sk(p)->SetAnimation(0, "idle", true);
  }
  // HOLD only while idling.
  p->TriggerEvent(PlayObj::CLICK);
  // The click animation started just before is still running, so the object is not idling and the
  // hold request has no effect.
  p->TriggerEvent(PlayObj::HOLD);
  EXPECT_EQ(Current(p), "click");
}

TEST_F(SkeletalTest, StartWithoutAppearIdlesOnceAndHomeButtonAndPlainObjectsDoNothing) {
  PlayObj* noAppear = Skel("dog", [](PlayObj& p) {
    p.PlayAnimationFromSkeletalACTION = {"idle_ani"};
    p.PlayAnimationFromSkeletalFRAME = {"idle"};
  });
  // Has the same key lists as the cat in the test above, which played its appear animation, so the
  // difference must come from the object's name.
  PlayObj* home = Skel("btn_home", Keys);
  PlayObj* plain = Skel("cow", [](PlayObj&) {});
  Frame();
  EXPECT_EQ(Current(noAppear), "idle");
  // The current entry is the first idle, played once. Its looping successor is still waiting in
  // the queue one frame after the start.
  EXPECT_FALSE(Sk(noAppear)->GetCurrent(0)->loop);  // set not looping, then queued looping
  EXPECT_EQ(Current(home), "");
  EXPECT_EQ(Current(plain), "");
  plain->TriggerEvent(PlayObj::CLICK);
  EXPECT_EQ(Current(plain), "");
  // A key listed without its animation name gives "" and a log line, not a crash.
  PlayObj* broken = Skel("pig", [](PlayObj& p) { p.PlayAnimationFromSkeletalACTION = {"click_ani"}; });
  EXPECT_EQ(broken->GetAnimationName("click_ani"), "");
  EXPECT_FALSE(broken->SetSkeletonAnimation(""));
  // Pause holds the track time.
  noAppear->PauseSkeletonAnimation(true);
  float t = Sk(noAppear)->GetCurrent(0)->trackTime;
  // Time goes on for the scene during these frames, but the paused track must not move. After the
  // pause is lifted, a single frame is enough to see it advance.
  Frames(5);
  EXPECT_FLOAT_EQ(Sk(noAppear)->GetCurrent(0)->trackTime, t);
  noAppear->PauseSkeletonAnimation(false);
  Frames(1);
  EXPECT_GT(Sk(noAppear)->GetCurrent(0)->trackTime, t);
}

TEST_F(SkeletalTest, ClickAndDragPlayAnimationsOfOtherObjects) {
  PlayObj* dog = Skel("dog", [](PlayObj& p) {
    p.objectID = "dog";
    Keys(p);
  });
  PlayObj* cat = Skel("cat", [](PlayObj& p) {
    p.PlayDBAnimationForOtherObjects = {{"dog", Action::Click, "wave"}, {"nobody", Action::Touch_Start, "click"}};
  });
  // 40 frames are about 0.67 s, enough for the dog's appear animation of 0.5 s to end and idle to
  // begin.
  Frames(40);
  ASSERT_EQ(Current(dog), "idle");
  cat->OnPointerClick();  // no target for the Touch_Start rule, so the Click rule plays
  EXPECT_EQ(Current(dog), "wave");
  // Outlasts the 0.2 s of "wave", after which the dog must be back in its own looping idle
  // although another object started the animation.
  Seconds(0.3f);
  EXPECT_EQ(Current(dog), "idle");
  EXPECT_TRUE(Sk(dog)->GetCurrent(0)->loop);
  // Gives the Touch_Start action a target that exists. The rule for "nobody" comes first in the
  // list and must not keep this one from playing when the drag begins.
  cat->PlayDBAnimationForOtherObjects.push_back({"dog", Action::Touch_Start, "click"});
  kiln::PointerEventData e;
  cat->OnBeginDrag(e);
  EXPECT_EQ(Current(dog), "click");
  // No object carries this ID, so the call reports false. The next call names the dog and reports
  // true.
  EXPECT_FALSE(cat->PlaySkeletalAnimationForOtherObject(Action::Click, "horse", false));
  EXPECT_TRUE(cat->PlaySkeletalAnimationForOtherObject(Action::Click, "dog", true));
  EXPECT_EQ(Current(dog), "wave");
  // An inactive target is not found.
  dog->gameObject()->SetActive(false);
  EXPECT_FALSE(cat->PlaySkeletalAnimationForOtherObject(Action::Click, "", false));
}

TEST_F(SkeletalTest, SceneVisitChoosesTheFrame) {
  // The saved visit is given in seconds since the epoch on the system clock, so the cases are
  // built from that clock and not from the fixture's fixed one.
  long long now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  struct Case {
    const char* what;
    const char* saved;  // nullptr: no key
    // A negative value means that `saved` is stored as it stands, without a time, to stand for a
    // visit that cannot be read.
    long long ago;
    // Five minutes are 300 s, and the limit itself still counts as recent: 300 s keeps the chosen
    // animation, 301 s goes back to the first. Zero switches the limit off, so even 100000 s is
    // recent enough.
    float minutes;
    const char* plays;
  } cases[] = {
      {"301 s ago: back to the first", "", 301, 5, "appear"},
      {"300 s ago: the chosen one", "", 300, 5, "click"},
      {"no time limit: the chosen one", "", 100000, 0, "click"},
      {"never visited: nothing", nullptr, 0, 5, ""},
      {"unreadable visit: the chosen one", "garden", -1, 5, "click"},
  };
  for (const Case& c : cases) {
    // The key outlives the object of the previous case. Without the deletion the never visited
    // case would find the visit saved before it.
    Quorvik::SavedData::DeleteKey("change_frame_scene_id_garden");
    if (c.saved) {
      // A readable visit is the scene name, a comma and the time in seconds.
      std::string v = c.ago >= 0 ? "garden," + std::to_string(now - c.ago) : std::string(c.saved);
      Quorvik::SavedData::SetString("change_frame_scene_id_garden", v);
    }
    PlayObj* p = Skel("cat", [&](PlayObj& o) {
      o.changeFrameOnScene = "garden";
      // This object has no key lists, so the number picks from the skeleton's own animations,
      // counted from one: appear, idle, click. Index 3 is "click".
      o.changeFrameIndex = 3;
      o.goToFirstFrameAfterMinutes = c.minutes;
      o.loopInitAnimation = true;
    });
    Frame();
    EXPECT_EQ(Current(p), c.plays) << c.what;
    // Checked just for cases that play something; in the others there may be no current track
    // entry to look at.
    if (*c.plays) EXPECT_TRUE(Sk(p)->GetCurrent(0)->loop) << c.what;
    kiln::DestroyImmediate(p->gameObject());
  }
}

TEST_F(SkeletalTest, LinkBoxTakesTheSkeletonBounds) {
  // A scene link makes the object clickable, and the collider for it is added by the object
  // itself; this test adds none.
  PlayObj* p = Skel("door", [](PlayObj& o) { o.sceneLink = "pond"; });
  Frame();
  auto* box = p->GetComponent<kiln::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  // head 2 x 1 at the origin, hat 1 x 1 at (0.5, 1): x -1..1, y -0.5..1.5.
  EXPECT_NEAR(box->size().x, 2, 1e-4);
  EXPECT_NEAR(box->size().y, 2, 1e-4);
  // The middle of the range -0.5 to 1.5 is 0.5. With the offset left at 0 the box would cover -1
  // to 1 and miss the upper part of the hat.
  EXPECT_NEAR(box->offset().y, 0.5f, 1e-4);
  kiln::Bounds b = p->GetComponent<kiln::SkeletonRenderer>()->bounds();
  EXPECT_NEAR(b.size().x, 2, 1e-4);
}

TEST_F(SkeletalTest, ChangeOnClickTogglesAnimationAndSound) {
  // One channel of 2205 samples at 22050 Hz makes a clip of 0.1 s.
  auto clip = kiln::AudioClip::Create("purr", std::vector<float>(2205, 0.1f), 1, 22050);
  // A source without a clip that must not be taken for an object without an idle clip.
  kiln::GameObject* other = kiln::GameObject::Create("radio");
  auto* clipless = other->AddComponent<kiln::AudioSource>();
  // An unusual volume, neither 0 nor 1, so that any change made by the component would show.
  clipless->set_volume(0.7f);
  struct Case {
    const char* what;
    bool idleClip;
  } cases[] = {{"with an idle clip", true}, {"without an idle clip", false}};
  for (const Case& c : cases) {
    PlayObj* p = Skel("owl", [&](PlayObj& o) {
      if (c.idleClip) {
        o.idleSound.audioClip = clip;
        o.idleSound.loop = true;
      }
    });
    auto* change = p->gameObject()->AddComponent<Vellum::ChangeSkeletalAnimationOnClick>();
    change->skeletalAnimator.reset(Sk(p));
    change->firstAnimationName = "idle";
    change->secondAnimationName = "wave";
    Sk(p)->loop = true;
    Frame();
    Sk(p)->set_AnimationName("idle");
    // Read after the first frame, because the component looks for the source that holds the idle
    // clip itself; the test does not assign one.
    kiln::AudioSource* source = change->sourceToControl.get();
    if (c.idleClip) {
      ASSERT_NE(source, nullptr) << c.what;
      EXPECT_EQ(source->clip(), clip);
      // The source is silent while the first animation plays. The second animation turns it up to
      // 1, and going back to the first mutes it again.
      EXPECT_EQ(source->volume(), 0);
    } else {
      EXPECT_EQ(source, nullptr) << c.what;
      EXPECT_FLOAT_EQ(clipless->volume(), 0.7f) << c.what;
    }
    kiln::PointerEventData e;
    change->OnPointerDown(e);
    EXPECT_EQ(Current(p), "wave") << c.what;
    if (source) EXPECT_EQ(source->volume(), 1);
    change->OnPointerDown(e);
    EXPECT_EQ(Current(p), "idle") << c.what;
    if (source) EXPECT_EQ(source->volume(), 0);
    // The source is still known at this point, so this press checks that the missing animator
    // alone is enough to make the component do nothing.
    change->skeletalAnimator.reset(nullptr);
    change->OnPointerDown(e);  // nothing to drive: nothing happens
    kiln::DestroyImmediate(p->gameObject());
  }
}

TEST_F(SkeletalTest, PlayOnClickFinishesAfterTheFirstLoop) {
  PlayObj* p = Skel("owl", [](PlayObj&) {});
  auto* play = p->gameObject()->AddComponent<Vellum::PlaySkeletalAnimationOnClick>();
  play->skeletalAnimator.reset(Sk(p));
  play->clickAnimationName = "click";
  play->onFinishAnimationName = "idle";
  // The click animation must loop here: the test is that the component steps in at the end of the
  // first loop and not that the track runs out.
  Sk(p)->loop = true;
  Frame();
  kiln::PointerEventData e;
  play->OnPointerClick(e);
  EXPECT_EQ(Current(p), "click");
  // Shorter than the 0.3 s of "click". Together with the next step 0.35 s pass, which takes it
  // just beyond the end of the first loop.
  Seconds(0.2f);
  EXPECT_EQ(Current(p), "click");
  Seconds(0.15f);  // the looping click completed its first loop
  EXPECT_EQ(Current(p), "idle");
  // Removing the component must also remove its listener from the animation. The click below
  // passes the end of a loop at 0.3 s and has to keep playing.
  kiln::DestroyImmediate(play);
  Sk(p)->set_AnimationName("click");
  Seconds(0.4f);  // no longer listened to
  EXPECT_EQ(Current(p), "click");
}

TEST_F(SkeletalTest, RemoveAttachmentAndSmartPicturesOnSlots) {
  PlayObj* p = Skel("owl", [](PlayObj&) {});
  // A saved creation picture 12, 4 x 3 pixels.
  std::string folder = kiln::Application::persistentDataPath() + "/smart";
  std::filesystem::create_directories(folder);
  // The odd size of 4 x 3 differs from the 20 x 10 of the head region, so the size alone tells
  // which texture the slot shows.
  kiln::Texture2D pic(4, 3);
  auto bytes = pic.EncodeToPNG();
  std::ofstream(folder + "/smartObj_12.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto* smart = p->gameObject()->AddComponent<Vellum::SkeletalSmartController>();
  // Three cases in one list: an ID with spaces around it that must be trimmed, a slot the skeleton
  // lacks, which is logged, and an ID without a saved picture.
  smart->smartSlots = {{"head", " 12 "}, {"tail", "12"}, {"hat", "99"}};
  // Started after the pictures, which put the slots back to their setup pose.
  auto* remove = p->gameObject()->AddComponent<Vellum::RemoveAttachment>();
  // The hat is named in the list above too. The order in which the components are added matters,
  // since a reset to the setup pose after the removal would bring the hat back.
  remove->SlotName = "hat";
  // Built from the same skeleton data. It shows that the picture is put on a copy of the
  // attachment and not on the shared one.
  PlayObj* other = Skel("owl 2", [](PlayObj&) {});
  Frame();
  kiln::Skeleton* sk = Sk(p)->skeleton();
  EXPECT_EQ(sk->GetAttachment("hat"), "");
  const kiln::Slot* head = sk->FindSlot("head");
  ASSERT_TRUE(head->attachment);
  ASSERT_TRUE(head->attachment->sprite);
  EXPECT_EQ(head->attachment->sprite->texture()->width(), 4);
  // 4 pixels at 100 pixels per unit give 0.04 units.
  EXPECT_NEAR(head->attachment->width, 0.04f, 1e-5);  // the region takes the picture's size
  EXPECT_TRUE(head->attachment->material);
  EXPECT_EQ(head->attachment->sprite->texture()->GetPixel32(0, 1).a, 26);  // first pixel of the second row
  // The data and the other skeleton made of it keep their attachment.
  EXPECT_EQ(Sk(other)->skeleton()->FindSlot("head")->attachment, data->defaultSkin()->GetShared(0, "head"));
  // The message arrives through the log hook set in SetUp.
  EXPECT_NE(std::find(log.begin(), log.end(), "not found slot: tail"), log.end());
  EXPECT_EQ(Vellum::SkeletalSmartController::LoadSmartTexture("99"), nullptr);
}

}  // namespace
}  // namespace VellumTest
