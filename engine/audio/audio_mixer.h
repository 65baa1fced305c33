// The float mixer: voices (a clip, a read position, volume, pitch, loop, pause) summed into
// interleaved stereo output at the device rate, scaled by the listener volume. The device
// thread calls Mix; the main thread starts and steers voices. Every call takes the lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace kiln {

class AudioMixer {
 public:
  static constexpr int kChannels = 2;

  explicit AudioMixer(int outputRate = 44100);
  int outputRate() const;
  void SetOutputRate(int rate);  // the device's rate; voices keep their place in seconds

  // A new voice, playing from `startSeconds`; returns its id (> 0), or 0 for a missing clip.
  // An empty (silent) clip still gets a voice that ends at once, so "playing" reads false.
  int Play(std::shared_ptr<AudioClip> clip, float volume, bool loop, float pitch = 1.0f, double startSeconds = 0);
  void Stop(int voice);
  void SetPaused(int voice, bool paused);
  void SetVolume(int voice, float volume);
  void SetLoop(int voice, bool loop);
  void SetPitch(int voice, float pitch);
  // True while the voice exists, has not ended and is not paused.
  bool IsPlaying(int voice) const;
  bool IsPaused(int voice) const;
  bool Exists(int voice) const;  // started and not ended or stopped
  double Time(int voice) const;  // seconds into the clip
  void SetTime(int voice, double seconds);
  int voiceCount() const;

  // Listener: a master volume (0..1) and a pause that holds every voice in place.
  float listenerVolume() const;
  void SetListenerVolume(float volume);
  bool listenerPaused() const;
  void SetListenerPaused(bool paused);
  // Named multipliers of the listener volume (0..1), one per owner that silences or dims the
  // game for a while (an ad on screen), so no owner overwrites the volume another one set.
  // What the mixer applies is listenerVolume() times every multiplier. 1 removes one.
  void SetListenerMultiplier(const std::string& owner, float multiplier);
  float listenerMultiplier(const std::string& owner) const;  // 1 when the owner set none
  float effectiveListenerVolume() const;
  void ClearListenerMultipliers();

  // Sums `frames` stereo frames into out (overwritten) and advances every playing voice.
  // Voices that reach their end are removed. out may be null to advance without output.
  void Mix(float* out, int frames);
  void StopAll();

 private:
  float EffectiveMasterLocked() const;
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // in clip frames
    float volume = 1, pitch = 1;
    bool loop = false, paused = false;
  };
  int rate_;
  mutable std::mutex mu_;
  std::unordered_map<int, Voice> voices_;
  int nextId_ = 1;
  float listenerVolume_ = 1;
  std::map<std::string, float> multipliers_;
  bool listenerPaused_ = false;
};

}  // namespace kiln
