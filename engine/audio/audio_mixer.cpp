/*
 * Keeps a table of voices and turns it into stereo samples at the device rate. Play adds a voice
 * under a fresh id, the setters look that id up, and Mix reads each unpaused voice, moves its
 * position on and erases it once it ends. An id whose voice is gone can still be passed in:
 * setters do nothing and queries answer false or 0. One mutex guards all of this, so a change
 * lands between two Mix blocks and not inside one.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kiln {
namespace {

// NaN fails both range tests and then v == v, so it comes out as 0.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : (v == v ? v : 0)); }

}  // namespace

AudioMixer::AudioMixer(int outputRate) : rate_(outputRate > 0 ? outputRate : 44100) {}

int AudioMixer::outputRate() const {
  std::lock_guard<std::mutex> lock(mu_);
  return rate_;
}

// Positions are in clip frames and Mix works out its step afresh, so a new rate moves no voice.
// Zero or less is ignored because Mix divides by rate_.
void AudioMixer::SetOutputRate(int rate) {
  std::lock_guard<std::mutex> lock(mu_);
  if (rate > 0) rate_ = rate;
}

int AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop, float pitch, double start) {
  if (!clip) return 0;
  std::lock_guard<std::mutex> lock(mu_);
  int id = nextId_++;
  Voice v;
  v.clip = std::move(clip);
  v.volume = Clamp01(volume);
  v.loop = loop;
  v.pitch = pitch > 0 && std::isfinite(pitch) ? pitch : 1.0f;
  double frames = v.clip->samples();
  // Seconds become clip frames: 0.5 s into a 22050 Hz clip is frame 11025.
  v.position = std::clamp(start * v.clip->frequency(), 0.0, frames);
  if (v.clip->samples() == 0) return id;  // silence: ended already
  voices_[id] = std::move(v);
  return id;
}

void AudioMixer::Stop(int id) {
  std::lock_guard<std::mutex> lock(mu_);
  voices_.erase(id);
}

void AudioMixer::SetPaused(int id, bool paused) {
  std::lock_guard<std::mutex> lock(mu_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

void AudioMixer::SetVolume(int id, float volume) {
  std::lock_guard<std::mutex> lock(mu_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.volume = Clamp01(volume);
}

void AudioMixer::SetLoop(int id, bool loop) {
  std::lock_guard<std::mutex> lock(mu_);
  if (auto it = voices_.find(id); it != voices_.end()) it->second.loop = loop;
}

void AudioMixer::SetPitch(int id, float pitch) {
  std::lock_guard<std::mutex> lock(mu_);
  if (auto it = voices_.find(id); it != voices_.end() && pitch > 0 && std::isfinite(pitch)) it->second.pitch = pitch;
}

bool AudioMixer::IsPlaying(int id) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = voices_.find(id);
  return it != voices_.end() && !it->second.paused;
}

bool AudioMixer::IsPaused(int id) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.paused;
}

bool AudioMixer::Exists(int id) const {
  std::lock_guard<std::mutex> lock(mu_);
  return voices_.count(id) > 0;
}

double AudioMixer::Time(int id) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return 0;
  return it->second.position / it->second.clip->frequency();
}

void AudioMixer::SetTime(int id, double seconds) {
  std::lock_guard<std::mutex> lock(mu_);
  if (auto it = voices_.find(id); it != voices_.end()) {
    double frames = it->second.clip->samples();
    double p = seconds * it->second.clip->frequency();
    // Stops one frame short of the end, so a seek too far leaves the voice alive on its last
    // frame.
    it->second.position = std::isfinite(p) ? std::clamp(p, 0.0, std::max(0.0, frames - 1)) : 0.0;
  }
}

int AudioMixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return int(voices_.size());
}

float AudioMixer::listenerVolume() const {
  std::lock_guard<std::mutex> lock(mu_);
  return listenerVolume_;
}
void AudioMixer::SetListenerVolume(float v) {
  std::lock_guard<std::mutex> lock(mu_);
  listenerVolume_ = Clamp01(v);
}
bool AudioMixer::listenerPaused() const {
  std::lock_guard<std::mutex> lock(mu_);
  return listenerPaused_;
}
void AudioMixer::SetListenerPaused(bool p) {
  std::lock_guard<std::mutex> lock(mu_);
  listenerPaused_ = p;
}

void AudioMixer::SetListenerMultiplier(const std::string& owner, float m) {
  std::lock_guard<std::mutex> lock(mu_);
  // A non-finite factor counts as 1, and 1 is stored as no entry, so it lifts the owner's dimming.
  const float v = std::isfinite(m) ? Clamp01(m) : 1.0f;
  if (v >= 1.0f) multipliers_.erase(owner);
  else multipliers_[owner] = v;
}
float AudioMixer::listenerMultiplier(const std::string& owner) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = multipliers_.find(owner);
  return it == multipliers_.end() ? 1.0f : it->second;
}
float AudioMixer::effectiveListenerVolume() const {
  std::lock_guard<std::mutex> lock(mu_);
  return EffectiveMasterLocked();
}
// The caller must hold mu_. Mix cannot use effectiveListenerVolume, which would lock the same
// non-recursive mutex again. Volume 0.8 with factors 0.5 and 0.25 gives 0.1.
float AudioMixer::EffectiveMasterLocked() const {
  float v = listenerVolume_;
  for (const auto& [owner, m] : multipliers_) v *= m;
  return v;
}
void AudioMixer::ClearListenerMultipliers() {
  std::lock_guard<std::mutex> lock(mu_);
  multipliers_.clear();
}

void AudioMixer::StopAll() {
  std::lock_guard<std::mutex> lock(mu_);
  voices_.clear();
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  // Cleared before the pause test, so a paused listener yields silence and not stale buffer
  // contents.
  if (out) std::memset(out, 0, sizeof(float) * size_t(frames) * kChannels);
  std::lock_guard<std::mutex> lock(mu_);
  if (listenerPaused_) return;
  const float master = EffectiveMasterLocked();
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.paused) { ++it; continue; }
    const AudioClip& clip = *v.clip;
    const int ch = clip.channels();
    const double length = clip.samples();
    const float* src = clip.data().data();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device moves by 0.5.
    const double step = double(clip.frequency()) * v.pitch / rate_;
    const float gain = v.volume * master;
    bool ended = false;
    double pos = v.position;
    if (!out) {
      // Advance only: the same arithmetic as below, without touching samples.
      pos += step * frames;
      // With 100 clip frames, position 90 plus an advance of 20 reaches 110: a loop goes on at 10,
      // a single play ends.
      if (pos >= length) {
        if (v.loop && length > 0) pos = std::fmod(pos, length);
        else ended = true;
      }
    } else {
      for (int f = 0; f < frames; ++f) {
        if (pos >= length) {
          if (v.loop) pos -= length;
          if (!v.loop || pos >= length) { ended = true; break; }
        }
        size_t i0 = size_t(pos);
        double frac = pos - double(i0);
        // The second frame for linear interpolation: position 10.25 takes three quarters of frame
        // 10 and one quarter of frame 11. The last frame blends into frame 0 when looping and
        // otherwise into itself, so nothing past the data is read.
        size_t i1 = i0 + 1 < size_t(length) ? i0 + 1 : (v.loop ? 0 : i0);
        const float* a = src + i0 * ch;
        const float* b = src + i1 * ch;
        float l, r;
        if (ch == 1) {
          l = r = float(a[0] + (b[0] - a[0]) * frac);
        } else {
          l = float(a[0] + (b[0] - a[0]) * frac);
          r = float(a[1] + (b[1] - a[1]) * frac);
        }
        out[f * 2] += l * gain;
        out[f * 2 + 1] += r * gain;
        pos += step;
      }
      // Catches a voice that reached its end on the block's last frame, so IsPlaying turns false
      // now and not one Mix later.
      if (!ended && pos >= length) {
        if (v.loop) pos = std::fmod(pos, length);
        else ended = true;
      }
    }
    if (ended) {
      it = voices_.erase(it);
    } else {
      v.position = pos;
      ++it;
    }
  }
}

}  // namespace kiln
