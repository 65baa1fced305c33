/*
 * Lets scene components steer voices in the shared mixer and drives the audio system from an
 * end-of-frame hook. A source holds only voice ids: one for its main clip and a list for
 * one-shots, each with its volume scale. The mixer drops ended voices by itself, so a held id may
 * be stale, and the methods ask the mixer whether it still exists. The listener's static calls
 * pass straight to the mixer's master settings.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

KILN_REGISTER(kiln::AudioSource)
KILN_REGISTER(kiln::AudioListener)

namespace kiln {
namespace {

// The null device follows the frame's unscaled time, so sounds go on while the game is paused
// by time scale, as they do on a real device.
const int kAudioHook = PlayerLoop::AddHook(PlayerLoop::Stage::EndOfFrame, "audio",
                                           [] { AudioSystem::Update(Time::unscaledDeltaTime()); });

AudioMixer& M() { return AudioSystem::mixer(); }

}  // namespace

AudioSource::~AudioSource() {
  if (voice_) M().Stop(voice_);
  for (auto& [v, s] : oneShots_) M().Stop(v);
}

// The product is clamped too: volume 0.5 with scale 3 plays at 1. Muting leaves volume_ alone, so
// unmuting can restore it.
float AudioSource::EffectiveVolume(float scale) const { return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f); }

// Forgets one-shots the mixer has already ended; without this the list would grow with each one
// played. It runs from const queries, hence the mutable list.
void AudioSource::PruneOneShots() const {
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const auto& o) { return !M().Exists(o.first); }),
                  oneShots_.end());
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> c) {
  if (c == clip_) return;
  if (voice_) {
    M().Stop(voice_);
    voice_ = 0;
  }
  paused_ = false;
  // A start time set earlier was limited by the old clip's length, so it does not carry over.
  startTime_ = 0;
  clip_ = std::move(c);
}

void AudioSource::set_volume(float v) {
  if (!std::isfinite(v)) return;
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (voice_) M().SetVolume(voice_, EffectiveVolume());
  for (auto& [voice, scale] : oneShots_) M().SetVolume(voice, EffectiveVolume(scale));
}

void AudioSource::set_loop(bool l) {
  loop_ = l;
  if (voice_) M().SetLoop(voice_, l);
}

void AudioSource::set_mute(bool m) {
  mute_ = m;
  // Setting the same volume again pushes the new mute state to the main voice and the one-shots,
  // which keep advancing while silent.
  set_volume(volume_);
}

void AudioSource::set_pitch(float p) {
  if (!std::isfinite(p) || p <= 0) return;
  pitch_ = p;
  if (voice_) M().SetPitch(voice_, p);
}

void AudioSource::Play() {
  if (!clip_) return;
  // Exists matters here: a paused voice may have been removed by the mixer's StopAll, and then a
  // new one has to start.
  if (voice_ && paused_ && M().Exists(voice_)) {
    // Resumes where it was paused.
    M().SetPaused(voice_, false);
    paused_ = false;
    return;
  }
  if (voice_) M().Stop(voice_);
  voice_ = M().Play(clip_, EffectiveVolume(), loop_, pitch_, startTime_);
  // The start time serves one Play; the next begins at 0.
  startTime_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  // A clip that already ended is not marked paused, so the next Play starts it over.
  if (voice_ && M().Exists(voice_)) {
    M().SetPaused(voice_, true);
    paused_ = true;
  }
  PruneOneShots();
  for (auto& [v, s] : oneShots_) M().SetPaused(v, true);
}

void AudioSource::UnPause() {
  if (voice_ && paused_) {
    M().SetPaused(voice_, false);
    paused_ = false;
  }
  PruneOneShots();
  for (auto& [v, s] : oneShots_) M().SetPaused(v, false);
}

void AudioSource::Stop() {
  if (voice_) M().Stop(voice_);
  voice_ = 0;
  paused_ = false;
  startTime_ = 0;
  for (auto& [v, s] : oneShots_) M().Stop(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (voice_ && M().IsPlaying(voice_)) return true;
  PruneOneShots();
  for (auto& [v, s] : oneShots_)
    if (M().IsPlaying(v)) return true;
  return false;
}

float AudioSource::time() const {
  if (voice_ && M().Exists(voice_)) return float(M().Time(voice_));
  return startTime_;
}

void AudioSource::set_time(float seconds) {
  if (!std::isfinite(seconds)) return;
  seconds = std::max(0.0f, seconds);
  // A live voice seeks at once; otherwise the time waits for the next Play, which hands it to the
  // mixer.
  if (voice_ && M().Exists(voice_)) M().SetTime(voice_, seconds);
  else startTime_ = clip_ ? std::min(seconds, clip_->length()) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c || !std::isfinite(volumeScale)) return;
  PruneOneShots();
  int v = M().Play(c, EffectiveVolume(volumeScale), false, pitch_);
  // The bare scale is kept, not the product, so set_volume can work out the one-shot's volume
  // again later.
  if (v) oneShots_.push_back({v, volumeScale});
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> c, Vector3, float volume) {
  if (!c || !std::isfinite(volume)) return;
  // The id is dropped, so no source's Stop reaches this voice.
  M().Play(c, std::clamp(volume, 0.0f, 1.0f), false);
}

void AudioSource::OnEnable() {
  // Runs on each enable, not just the first; OnDisable has stopped the source, so the clip starts
  // anew.
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

float AudioListener::volume() { return M().listenerVolume(); }
void AudioListener::SetVolume(float v) {
  if (std::isfinite(v)) M().SetListenerVolume(v);
}
bool AudioListener::pause() { return M().listenerPaused(); }
void AudioListener::SetPause(bool p) { M().SetListenerPaused(p); }
void AudioListener::SetVolumeMultiplier(const std::string& owner, float m) { M().SetListenerMultiplier(owner, m); }
float AudioListener::volumeMultiplier(const std::string& owner) { return M().listenerMultiplier(owner); }

}  // namespace kiln
