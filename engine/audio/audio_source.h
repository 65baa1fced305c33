// AudioSource: plays a clip on the mixer. Play while paused resumes; Play while playing
// starts again from the beginning. One-shots play beside the main clip and count as playing.
// pitch changes the playback rate (and so the length).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"

namespace kiln {

class AudioSource : public Behaviour {
  KILN_COMPONENT(AudioSource, Behaviour)
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip() const { return clip_; }
  void set_clip(std::shared_ptr<AudioClip> c);  // stops the source
  float volume() const { return volume_; }
  void set_volume(float v);
  bool loop() const { return loop_; }
  void set_loop(bool l);
  bool mute() const { return mute_; }
  void set_mute(bool m);
  float pitch() const { return pitch_; }
  void set_pitch(float p);
  bool playOnAwake = true;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip (0 when stopped, unless set while stopped: Play then starts there).
  float time() const;
  void set_time(float seconds);
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  // Plays a clip once, apart from any source (2D: the position is not heard).
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("clip", &AudioSource::clip_).add("volume", &AudioSource::volume_).add("loop", &AudioSource::loop_)
        .add("mute", &AudioSource::mute_).add("pitch", &AudioSource::pitch_)
        .add("playOnAwake", &AudioSource::playOnAwake);
  }

 private:
  float EffectiveVolume(float scale = 1.0f) const;
  void PruneOneShots() const;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, mute_ = false;
  int voice_ = 0;
  bool paused_ = false;
  float startTime_ = 0;
  mutable std::vector<std::pair<int, float>> oneShots_;  // voice, volume scale
};

// AudioListener: the ears of the game. Its volume and pause act on everything the mixer plays.
class AudioListener : public Behaviour {
  KILN_COMPONENT(AudioListener, Behaviour)
 public:
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool paused);
  // A named multiplier of the volume (AudioMixer::SetListenerMultiplier): the volume the game
  // set stays as it is while an owner dims or silences everything.
  static void SetVolumeMultiplier(const std::string& owner, float multiplier);
  static float volumeMultiplier(const std::string& owner);
};

}  // namespace kiln
