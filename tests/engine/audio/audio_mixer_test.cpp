/*
 * Drives AudioMixer by hand, asking for a number of output frames at a time and checking the
 * samples written or the voice positions reached. Play returns an id that the later queries use,
 * and time moves only when Mix is called, so the expected values are exact. The last test goes
 * through AudioSystem instead, where engine time is turned into frames by the null device.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"

namespace kiln {
namespace {

// A clip of one repeated value, so an output sample is simply that value times the volumes
// applied, wherever in the clip it is read.
std::shared_ptr<AudioClip> Constant(float value, float seconds, int rate = 1000, int channels = 1) {
  return AudioClip::Create("c", std::vector<float>(size_t(seconds * rate) * channels, value), channels, rate);
}

TEST(AudioMixerTest, SumsVoicesWithVolumeAndListenerVolume) {
  AudioMixer mixer(1000);
  mixer.Play(Constant(0.5f, 1), 1.0f, false);
  mixer.Play(Constant(0.25f, 1), 0.5f, false);
  std::vector<float> out(20);
  mixer.Mix(out.data(), 10);
  // 0.5 x 1 + 0.25 x 0.5 = 0.625. The output is interleaved stereo, so 10 frames fill 20 floats.
  EXPECT_FLOAT_EQ(out[0], 0.625f);
  EXPECT_FLOAT_EQ(out[1], 0.625f);  // mono to both channels
  mixer.SetListenerVolume(0.5f);
  mixer.Mix(out.data(), 10);
  EXPECT_FLOAT_EQ(out[18], 0.3125f);
  mixer.SetListenerPaused(true);
  mixer.Mix(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(AudioMixerTest, ListenerMultipliersScaleTheVolumeWithoutReplacingIt) {
  AudioMixer mixer(1000);
  mixer.Play(Constant(0.5f, 1), 1.0f, true);
  std::vector<float> out(2);
  mixer.SetListenerVolume(0.5f);
  mixer.SetListenerMultiplier("ads", 0.0f);
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(mixer.listenerVolume(), 0.5f);  // the game's own volume stays
  mixer.SetListenerVolume(0.8f);                  // the game changes it while an owner silences
  mixer.SetListenerMultiplier("fade", 0.5f);
  // 0.8 x 0 x 0.5: the multipliers combine as a product, so one owner at zero silences the mix
  // whatever the others hold.
  EXPECT_FLOAT_EQ(mixer.effectiveListenerVolume(), 0.0f);
  mixer.SetListenerMultiplier("ads", 1.0f);  // the owner lets go: the game's latest volume is heard
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.8f * 0.5f);
  EXPECT_FLOAT_EQ(mixer.listenerMultiplier("ads"), 1.0f);
  mixer.SetListenerMultiplier("fade", std::nanf(""));  // not a number: removed
  mixer.SetListenerMultiplier("x", -3.0f);             // clamped to 0
  EXPECT_FLOAT_EQ(mixer.listenerMultiplier("fade"), 1.0f);
  EXPECT_FLOAT_EQ(mixer.effectiveListenerVolume(), 0.0f);
  mixer.ClearListenerMultipliers();
  EXPECT_FLOAT_EQ(mixer.effectiveListenerVolume(), 0.8f);
}

TEST(AudioMixerTest, VoiceEndsAtItsLengthUnlessLooping) {
  AudioMixer mixer(1000);
  int once = mixer.Play(Constant(1, 0.1f), 1, false);
  int loop = mixer.Play(Constant(1, 0.1f), 1, true);
  // A null buffer moves voices forward without producing samples. The clip has 100 frames, so
  // after 99 the one-shot has a single frame left.
  mixer.Mix(nullptr, 99);
  EXPECT_TRUE(mixer.IsPlaying(once));
  EXPECT_NEAR(mixer.Time(once), 0.099, 1e-9);
  mixer.Mix(nullptr, 1);
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_TRUE(mixer.IsPlaying(loop));
  mixer.Mix(nullptr, 150);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  // The loop has run 100 + 150 = 250 frames, which leaves it 50 frames into its third pass, at
  // 0.05 s.
  EXPECT_NEAR(mixer.Time(loop), 0.05, 1e-9);
  std::vector<float> out(2 * 300);
  mixer.Mix(out.data(), 300);  // a looping voice keeps sounding across its wrap
  EXPECT_FLOAT_EQ(out[2 * 299], 1.0f);
}

TEST(AudioMixerTest, PauseHoldsThePositionAndSilentClipsEndAtOnce) {
  AudioMixer mixer(1000);
  int v = mixer.Play(Constant(1, 1), 1, false);
  mixer.Mix(nullptr, 100);
  mixer.SetPaused(v, true);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_TRUE(mixer.IsPaused(v));
  mixer.Mix(nullptr, 500);
  EXPECT_NEAR(mixer.Time(v), 0.1, 1e-9);
  mixer.SetPaused(v, false);
  mixer.Mix(nullptr, 100);
  EXPECT_NEAR(mixer.Time(v), 0.2, 1e-9);
  int silent = mixer.Play(AudioClip::Create("empty", {}, 1, 1000), 1, true);
  // An empty clip still gets a valid id but never counts as playing, even when looped; a null clip
  // gets id 0.
  EXPECT_GT(silent, 0);
  EXPECT_FALSE(mixer.IsPlaying(silent));
  EXPECT_EQ(mixer.Play(nullptr, 1, false), 0);
}

TEST(AudioMixerTest, ResamplesToTheOutputRate) {
  AudioMixer mixer(2000);
  int v = mixer.Play(Constant(1, 0.5f, 1000), 1, false);
  // 500 source frames at 1000 Hz last 0.5 s, which is 1000 frames at the 2000 Hz output rate.
  mixer.Mix(nullptr, 999);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Mix(nullptr, 1);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(AudioSystemTest, NullDeviceAdvancesWithTheEngineClock) {
  AudioSystem::ResetForTests();
  auto clip = Constant(1, 0.5f, 44100);
  int v = AudioSystem::mixer().Play(clip, 1, false);
  // 24 steps of 0.02 s reach 0.48 s, short of the half-second clip; the 25th reaches its end.
  for (int frame = 0; frame < 24; ++frame) AudioSystem::Update(0.02);
  EXPECT_TRUE(AudioSystem::mixer().IsPlaying(v));
  AudioSystem::Update(0.02);
  EXPECT_FALSE(AudioSystem::mixer().IsPlaying(v));
  ASSERT_TRUE(AudioSystem::nullDevice());
  AudioSystem::nullDevice()->SetCapture(true);
  AudioSystem::mixer().Play(clip, 1, false);
  AudioSystem::Update(0.01);
  // 0.01 s at 44100 Hz is 441 stereo frames. Capture was switched on after the earlier updates, so
  // none of their output is counted.
  EXPECT_EQ(AudioSystem::nullDevice()->captured().size(), 441u * 2);
  AudioSystem::ResetForTests();
}

}  // namespace
}  // namespace kiln
