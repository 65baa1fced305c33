/*
 * Plays clips through AudioSource components while the player loop advances a fixed 0.02 s per
 * frame, so playback can be checked against engine time without a sound card. A source starts
 * voices in the shared AudioSystem mixer, and the null device can capture what is mixed. Because
 * the loop, the mixer and the listener settings are static, the fixture resets the loop and audio
 * system before and after each test. The last test covers clips referenced by asset path, and
 * their cache.
 */
#include "tests/support/temp_folder.h"
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace kiln {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerLoop::ResetAll();
    AudioSystem::ResetForTests();
    Time::UseFixedStep(0.02);
  }
  void TearDown() override {
    PlayerLoop::ResetAll();
    AudioSystem::ResetForTests();
  }
  static std::shared_ptr<AudioClip> Tone(float seconds, float value = 0.5f) {
    return AudioClip::Create("tone", std::vector<float>(size_t(seconds * 44100), value), 1, 44100);
  }
  // The object is inactive while it is set up, because adding a component to an active object
  // wakes it at once. Activating it last lets playOnAwake see both the flag and the clip.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
    GameObject* go = GameObject::Create("Speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->set_clip(std::move(clip));
    go->SetActive(true);
    return s;
  }
};

TEST_F(AudioSourceTest, HalfSecondClipPlaysForHalfASecondOfEngineTime) {
  PlayerLoop::Frame();
  AudioSource* s = MakeSource(Tone(0.5f));
  s->Play();
  double started = Time::timeAsDouble();
  double stoppedAt = -1;
  // The limit of 40 frames, 0.8 s, ends the loop if the clip never stops; stoppedAt then stays at
  // -1 and the check below fails.
  for (int i = 0; i < 40 && stoppedAt < 0; ++i) {
    PlayerLoop::Frame();
    if (!s->isPlaying()) stoppedAt = Time::timeAsDouble();
  }
  EXPECT_NEAR(stoppedAt - started, 0.5, 1e-6);
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopPauseResumeAndStop) {
  AudioSource* s = MakeSource(Tone(0.1f));
  s->set_loop(true);
  s->Play();
  PlayerLoop::Frames(25);  // half a second: five times round
  EXPECT_TRUE(s->isPlaying());
  // The position may be up to one 0.02 s frame past the wrap, hence the tolerance.
  EXPECT_NEAR(s->time(), 0.0f, 0.021f);
  PlayerLoop::Frames(2);
  float at = s->time();
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  PlayerLoop::Frames(10);
  EXPECT_FLOAT_EQ(s->time(), at);
  s->Play();  // resumes where it was paused
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), at);
  // Clearing the loop flag acts on the voice already playing: it finishes its current pass, well
  // within the next 0.2 s.
  s->set_loop(false);
  PlayerLoop::Frames(10);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Play while playing starts over.
  s->set_clip(Tone(1));
  s->Play();
  PlayerLoop::Frames(10);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeOneShotsAndDisable) {
  AudioSource* s = MakeSource(Tone(0.2f), true);
  EXPECT_TRUE(s->isPlaying());
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->playOnAwake = false;
  // Enabling again does not bring back the playback that disabling stopped; with playOnAwake off
  // the source stays quiet.
  s->gameObject()->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(Tone(0.1f), 0.5f);
  s->PlayOneShot(Tone(0.3f));
  EXPECT_TRUE(s->isPlaying());
  // One-shots overlap, and isPlaying covers them too. After 0.2 s the 0.1 s shot is over but the
  // 0.3 s one still sounds; five more frames end it.
  PlayerLoop::Frames(10);
  EXPECT_TRUE(s->isPlaying());
  PlayerLoop::Frames(5);
  EXPECT_FALSE(s->isPlaying());
  AudioSource::PlayClipAtPoint(Tone(0.1f), {1, 2, 3});
  // Finished one-shots are no longer counted, so the only voice is the one just started at the
  // point.
  EXPECT_EQ(AudioSystem::mixer().voiceCount(), 1);
  s->PlayOneShot(nullptr);
  s->set_clip(nullptr);
  s->Play();  // nothing to play: no crash, nothing playing
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseScaleTheMix) {
  auto* dev = AudioSystem::nullDevice();
  ASSERT_TRUE(dev);
  dev->SetCapture(true);
  AudioSource* s = MakeSource(Tone(1, 0.5f));
  s->set_volume(0.8f);
  s->Play();
  PlayerLoop::Frame();
  ASSERT_FALSE(dev->captured().empty());
  // 0.5 from the clip x 0.8 source volume = 0.4; with the listener at 0.25 it becomes 0.1.
  EXPECT_NEAR(dev->captured().back(), 0.4f, 1e-6);
  AudioListener::SetVolume(0.25f);
  // Emptied first, so that back() can only come from the next frame.
  dev->ClearCaptured();
  PlayerLoop::Frame();
  EXPECT_NEAR(dev->captured().back(), 0.1f, 1e-6);
  s->set_mute(true);
  dev->ClearCaptured();
  PlayerLoop::Frame();
  EXPECT_EQ(dev->captured().back(), 0.0f);
  s->set_mute(false);
  AudioListener::SetPause(true);
  float at = s->time();
  dev->ClearCaptured();
  PlayerLoop::Frames(5);
  // A paused listener still feeds the device, but with silence, and the voice keeps its position.
  EXPECT_EQ(dev->captured().back(), 0.0f);
  EXPECT_FLOAT_EQ(s->time(), at);
  EXPECT_TRUE(s->isPlaying());  // held by the listener, not stopped
  AudioListener::SetPause(false);
  EXPECT_TRUE(AudioListener::volume() == 0.25f);
}

TEST_F(AudioSourceTest, ClipFieldIsAnAssetPath) {
  kiln::test::TempFolder temp("kiln_audio_asset_test");
  std::filesystem::path dir = temp.path();
  Application::SetDataPath(dir.string());
  int lines = 0;
  int hook = Debug::AddLogHook([&](LogType, const std::string&) { ++lines; });
  FieldContext ctx;
  auto clip = AudioClip::FromAssetJson(Json("sounds/missing.wav"), ctx);
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->empty());
  EXPECT_EQ(lines, 1);
  // The clip remembers the path it came from even though nothing could be loaded, so saving it
  // loses nothing.
  EXPECT_EQ(clip->ToAssetJson(), Json("sounds/missing.wav"));
  EXPECT_EQ(AudioClip::FromAssetJson(Json("sounds/missing.wav"), ctx), clip);  // shared while in use
  EXPECT_EQ(lines, 1);
  // A value that is not a string gives no clip at all, unlike a missing file, which gives an empty
  // one.
  EXPECT_EQ(AudioClip::FromAssetJson(Json(5), ctx), nullptr);
  // The hook writes to the local counter by reference, so it must go before this function returns.
  Debug::RemoveLogHook(hook);
  AudioClip::ClearAssetCache();
  Application::ResetForTests();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kiln
