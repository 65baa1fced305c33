// Status bars, the sprite progress bar and the interface sounds.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "engine/audio/audio_source.h"
#include "scene/sprite_progress_bar.h"
#include "scene/status_bar.h"
#include "scene/status_bar_controller.h"
#include "tests/scene/objects/objects_fixture.h"

namespace VellumTest {
namespace {

using Quorvik::SavedData;
using Vellum::AudioPlayer;
using Vellum::PlayObj;
using Vellum::ShowHideAction;
using Vellum::StatusBar;
using Vellum::StatusBarController;

// Fixture for the bar tests. Bars take their settings while waking up, so each test hands its
// settings to Bar as a lambda instead of changing a live bar. Values run from 0 to 1 and are
// shared by status id through the saved data, which lets a test seed a bar with SetStatValue
// before the bar exists and read the result back after it has gone.
class BarsTest : public ObjectsTest {
 protected:
  template <class F>
  static StatusBar* Bar(F setup) {
    kiln::GameObject* go = kiln::GameObject::Create("bar");
    // Inactive while the component is added, so that waking waits for SetActive(true) below. If
    // the object stayed active, the bar would wake before setup had given it an id, a lifetime or
    // an indicator.
    go->SetActive(false);
    auto* bar = go->AddComponent<StatusBar>();
    setup(*bar);
    go->SetActive(true);
    return bar;
  }
};

// The drain per second is lifetime / 3600. A lifetime of 3600 takes a whole unit each second, so
// 0.25 s lowers 0.5 to 0.25; a lifetime of 1 takes 1/3600 per second, which is 60/3600 after a
// minute. A lifetime of 0 switches draining off.
TEST_F(BarsTest, DrainByLifetime) {
  struct Case { float lifetime; float seconds; float start; float expected; } cases[] = {
      {0, 10, 0.5f, 0.5f},        // never drains
      {3600, 0.25f, 0.5f, 0.25f},  // one unit per second
      {1, 60, 1.0f, 1.0f - 60.0f / 3600.0f},  // a full bar empties in one hour
  };
  for (const Case& c : cases) {
    StatusBarController::SetStatValue("clean", c.start);
    StatusBar* bar = Bar([&](StatusBar& b) { b.id = "clean"; b.lifetime = c.lifetime; });
    // Sixty frames make one second. Adding 0.5 before the cast rounds to the nearest frame: 0.25 s
    // gives 15.5, cut to 15 frames.
    Frames(static_cast<int>(c.seconds * 60 + 0.5f));
    EXPECT_NEAR(bar->value(), c.expected, 1e-4f) << c.lifetime;
    // A bar stores its value when it goes away, so the old one must be gone before the next case
    // writes its own start value under the same id.
    kiln::DestroyImmediate(bar->gameObject());
  }
}

TEST_F(BarsTest, WakeStoresTheInitialValueOnceAndLeavingStoresTheValue) {
  StatusBar* bar = Bar([](StatusBar& b) { b.id = "fed"; b.initialValue = 0.8f; b.lifetime = 360; });
  // Waking alone has already saved the value, as text, before a frame has run.
  EXPECT_EQ(SavedData::GetString("fed"), "0.8");
  Frames(60);  // 0.1 per second
  kiln::DestroyImmediate(bar->gameObject());
  // 360 / 3600 is 0.1 per second, so one second takes 0.8 to 0.7. The value is read from the
  // store, since the bar no longer exists.
  EXPECT_NEAR(StatusBarController::GetStatValue("fed"), 0.7f, 1e-4f);
  EXPECT_TRUE(SavedData::HasKey("last_active_fed"));
  // Same initial value as before: had it been applied again, the bar would read 0.8 instead of the
  // stored 0.7.
  StatusBar* again = Bar([](StatusBar& b) { b.id = "fed"; b.initialValue = 0.8f; });
  EXPECT_NEAR(again->value(), 0.7f, 1e-4f);  // the initial value counts only the first time
}

// Rules count in hundredths while the bar holds a fraction, so 0.125 is compared as 12.5. That is
// above the threshold of 10, and both threshold rules act on it, one showing its object and the
// other hiding its own.
TEST_F(BarsTest, ThresholdAndEqualityRules) {
  StatusBarController::SetStatValue("fed", 0.125f);
  PlayObj* above = Obj("above", [](PlayObj& o) { o.objectID = "above"; });
  PlayObj* hideAbove = Obj("hideAbove", [](PlayObj& o) { o.objectID = "hideAbove"; });
  PlayObj* eq = Obj("eq", [](PlayObj& o) {
    o.objectID = "eq";
    o.showIfStatusIsOfSpecificValue = {{"fed", 12, ShowHideAction::Hide}};
  });
  StatusBar* bar = Bar([&](StatusBar& b) {
    b.id = "fed";
    b.valueIsHigherThan = {{kiln::Ref<PlayObj>(above), 10, ShowHideAction::Show},
                           {kiln::Ref<PlayObj>(hideAbove), 10, ShowHideAction::Hide}};
  });
  Frame();
  EXPECT_TRUE(above->gameObject()->activeSelf());
  EXPECT_FALSE(hideAbove->gameObject()->activeSelf());
  // Switched on by hand first, so the hidden state checked below must come from AddRule, which
  // applies the rule at once without waiting for a frame.
  eq->gameObject()->SetActive(true);
  bar->AddRule(eq);  // 12.5 rounds to the even 12: the rule hides it and remembers that
  EXPECT_FALSE(eq->gameObject()->activeSelf());
  // 0 is the saved form of hidden. The default of -1 tells it apart from a key that was not
  // written.
  EXPECT_EQ(SavedData::GetInt("eq_show_hide_eq", -1), 0);
}

// The bar asks the indicator's controller for a fill function and then calls it once per frame
// with the value already drained for that frame. Two frames at one unit per second give 0.5 - 1/60
// and 0.5 - 2/60.
TEST_F(BarsTest, TheFillAnimationFollowsTheValue) {
  std::vector<float> follows;
  StatusBarController::SetStatValue("fed", 0.5f);
  kiln::GameObject* indicator = kiln::GameObject::Create("indicator");
  // The hook stands in for a controller that owns a fill animation: it checks which event the bar
  // asks for and returns the function that records the values.
  indicator->AddComponent<RecordingSlots>()->fill = [&](Vellum::PlayObjEvent::Event key) {
    EXPECT_EQ(key, Vellum::PlayObjEvent::CODE_ANI);
    return std::function<void(float)>([&](float v) { follows.push_back(v); });
  };
  Bar([&](StatusBar& b) { b.id = "fed"; b.indicator.reset(indicator); b.lifetime = 3600; });
  Frames(2);
  // Exactly two calls for two frames also shows that waking does not call the fill function
  // itself.
  ASSERT_EQ(follows.size(), 2u);
  EXPECT_NEAR(follows[1], 0.5f - 2.0f / 60, 1e-4f);
}

TEST_F(BarsTest, ABarWithoutAFillAnimationLogsAndSwitchesItselfOff) {
  kiln::GameObject* indicator = kiln::GameObject::Create("indicator");
  indicator->AddComponent<RecordingSlots>();  // a controller without a fill animation
  StatusBar* bar = Bar([&](StatusBar& b) { b.id = "fed"; b.indicator.reset(indicator); });
  // Bar has just activated the object, so finding it inactive here means that the bar switched it
  // off while waking.
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "StatusBar<fed>.Awake: unable to assign or create status animation!");
}

// The mask slides from x = -2.247 at value 0 to x = 0 at value 1, so a value of 0.5 leaves it at
// -1.1235. Reaching 1 sets IsDone in that frame, but the done callback waits for the following
// frame and is not repeated later.
TEST_F(BarsTest, SpriteProgressBarIsDoneAtOnceAndCallsDoneOnTheNextFrameOnly) {
  kiln::GameObject* go = kiln::GameObject::Create("progress");
  kiln::GameObject* mask = kiln::GameObject::Create("mask");
  mask->transform()->SetParent(go->transform(), false);
  auto* bar = go->AddComponent<Vellum::SpriteProgressBar>();
  bar->progressBarMask.reset(mask->transform());
  std::vector<float> changes;
  int done = 0;
  bar->OnChange([&](float p) { changes.push_back(p); });
  bar->OnDone([&] { ++done; });
  bar->set_Value(0.5f);
  Frame();
  EXPECT_NEAR(mask->transform()->localPosition().x, -2.247f / 2, 1e-5f);
  bar->set_Value(1);
  Frame();
  EXPECT_TRUE(bar->IsDone());
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(mask->transform()->localPosition().x, 0.0f, 1e-6f);
  Frame();
  EXPECT_EQ(done, 1);
  Frames(3);
  EXPECT_EQ(done, 1);
  // Two reports arrive in the whole run, on a scale of 0 to 100. The half-way value does not show
  // up as 50.
  EXPECT_EQ(changes, (std::vector<float>{0, 100}));
}

// The main camera has to exist in these tests because sounds played without a source of their own
// go to an audio source on it.
class SoundsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    MainCamera();
  }
  static std::shared_ptr<kiln::AudioClip> Clip(float seconds) {
    // One channel at 22050 samples per second, so the sample count sets the length: 0.5 s is 11025
    // samples. The duration matters here, not the tone.
    return kiln::AudioClip::Create("c", std::vector<float>(static_cast<size_t>(22050 * seconds), 0.1f), 1, 22050);
  }
};

TEST_F(SoundsTest, TheTenDefaultClipsAreMadeFromThePackedResource) {
  Vellum::ScriptableDefaultSounds* d = AudioPlayer::defaultSounds();
  ASSERT_NE(d, nullptr);
  for (auto* clip : {&d->vellumClick, &d->vellumCompleted, &d->vellumCorrect, &d->vellumPhoto, &d->vellumTrash,
                     &d->vellumUnlock, &d->vellumWrong, &d->vellumAdShown, &d->vellumBuy, &d->vellumCheering}) {
    // Stops the test at a missing clip, as the next two lines dereference it.
    ASSERT_TRUE(*clip);
    EXPECT_GT((*clip)->length(), 0.02f);
    EXPECT_LT((*clip)->length(), 1.0f);
  }
}

// The fourth argument of PlayAudioClip puts the source on the end-check list, the fifth makes it
// loop. IsAudioPlaying answers from that list, not from whether some source in the scene is
// audible.
TEST_F(SoundsTest, EndCheckListDropsStoppedDestroyedAndLoopingSources) {
  kiln::GameObject* go = kiln::GameObject::Create("speaker");
  auto* s = go->AddComponent<kiln::AudioSource>();
  AudioPlayer::PlayAudioClip(Clip(0.1f), s, 1, true, false);
  // The same source again: the list does not merge duplicates, hence the size of 2 below.
  AudioPlayer::PlayAudioClip(Clip(0.1f), s, 1, true, false);
  EXPECT_EQ(AudioPlayer::audioSourceList().size(), 2u);
  EXPECT_TRUE(AudioPlayer::IsAudioPlaying());
  Frames(10);  // 0.17 s: the clip has ended
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying());
  EXPECT_TRUE(AudioPlayer::audioSourceList().empty());

  // A looping sound never ends: it must not hold a waiting template for ever.
  AudioPlayer::PlayAudioClip(Clip(0.1f), s, 1, true, true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying());

  auto* other = kiln::GameObject::Create("other")->AddComponent<kiln::AudioSource>();
  // A one-second clip, so that destroying the source, and not the end of the sound, is the reason
  // for the answer below. No frame runs in between either.
  AudioPlayer::PlayAudioClip(Clip(1), other, 1, true, false);
  kiln::Destroy(other->gameObject());
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying());
}

TEST_F(SoundsTest, WithoutASourceTheMainCameraPlays) {
  AudioPlayer::PlayAudioClip(Clip(0.5f), nullptr, 0.5f, false, false);
  kiln::AudioSource* s = kiln::Camera::main()->GetComponent<kiln::AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  // The fourth argument was false, so the sound plays without being tracked.
  EXPECT_TRUE(AudioPlayer::audioSourceList().empty());
}

TEST_F(SoundsTest, WithoutTheResourceNothingPlaysButTheListIsFilled) {
  // Forgets the defaults loaded so far, so that the next request looks under the new data path and
  // finds nothing there.
  AudioPlayer::ResetForTests();
  kiln::Application::SetDataPath(root);  // no resources here
  auto* s = kiln::GameObject::Create("speaker")->AddComponent<kiln::AudioSource>();
  AudioPlayer::PlayAudioClip(Clip(0.5f), s, 1, true, false);
  EXPECT_EQ(AudioPlayer::defaultSounds(), nullptr);
  EXPECT_FALSE(s->isPlaying());
  // The source is listed even though its sound did not start, and even though the caller brought
  // its own clip.
  EXPECT_EQ(AudioPlayer::audioSourceList().size(), 1u);
}

// The holder that wakes first stays the shared instance. A later one removes itself while waking,
// so its clips do not replace the first set.
TEST_F(SoundsTest, ASecondHolderDestroysItselfAndButtonsTakeTheDefaultClick) {
  auto holder = [](const std::string& name) {
    kiln::GameObject* go = kiln::GameObject::Create(name);
    go->SetActive(false);
    auto* h = go->AddComponent<Vellum::AudioPlayerSounds>();
    // The clip carries the holder's name, which lets the last check tell whose click sound the
    // button received.
    h->vellumClick = kiln::AudioClip::Create(name, std::vector<float>(100, 0.1f), 1, 22050);
    go->SetActive(true);
    // A Ref turns false once its object is destroyed; a plain pointer to the second holder would
    // be left dangling.
    return kiln::Ref<Vellum::AudioPlayerSounds>(h);
  };
  auto first = holder("first");
  auto second = holder("second");
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(Vellum::AudioPlayerSounds::instance(), first.get());
  // Has no click sound of its own, so it takes the holder's during its first frame.
  PlayObj* button = Obj("btn_play");
  Frame();
  ASSERT_TRUE(button->clickSound.audioClip);
  EXPECT_EQ(button->clickSound.audioClip->name(), "first");
}

}  // namespace
}  // namespace VellumTest
