// Interface sounds. AudioPlayer plays the short sounds of the interface (click, correct, wrong
// ...) and keeps the end-check list: sources whose end a template waits for before it finishes
// a scene. The ten default clips exist twice: in the packed resource "DefaultSounds" (the
// ScriptableDefaultSounds asset, reached through AudioPlayer::defaultSounds()) and in the
// AudioPlayerSounds holder that a scene carries and that is kept across scene loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/data/field_io.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

// The ten clips, in their fixed order. Each is a clip path (relative to the data folder) or a
// short recipe that is synthesised at load: {"notes": [hz, ...], "seconds": per note,
// "volume": 0..1, "wave": "sine" | "square"}.
struct DefaultSoundClips {
  std::shared_ptr<kiln::AudioClip> vellumClick, vellumCompleted, vellumCorrect, vellumPhoto, vellumTrash,
      vellumUnlock, vellumWrong, vellumAdShown, vellumBuy, vellumCheering;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Clip(t, "vellumClick", &T::vellumClick);
    Clip(t, "vellumCompleted", &T::vellumCompleted);
    Clip(t, "vellumCorrect", &T::vellumCorrect);
    Clip(t, "vellumPhoto", &T::vellumPhoto);
    Clip(t, "vellumTrash", &T::vellumTrash);
    Clip(t, "vellumUnlock", &T::vellumUnlock);
    Clip(t, "vellumWrong", &T::vellumWrong);
    Clip(t, "vellumAdShown", &T::vellumAdShown);
    Clip(t, "vellumBuy", &T::vellumBuy);
    Clip(t, "vellumCheering", &T::vellumCheering);
  }

  // A clip field: a path, a recipe, or null.
  static std::shared_ptr<kiln::AudioClip> ReadClip(const kiln::Json& j, kiln::FieldContext& ctx, const std::string& name);
  static kiln::Json WriteClip(const std::shared_ptr<kiln::AudioClip>& clip);
  // A tone recipe as a clip (22050 Hz mono, each note with a short attack and a decay).
  static std::shared_ptr<kiln::AudioClip> Synthesize(const std::string& name, const kiln::Json& recipe);

 private:
  template <class T, class Owner>
  static void Clip(kiln::FieldTable<T>& t, const char* name, std::shared_ptr<kiln::AudioClip> Owner::*member) {
    std::string n = name;
    t.add(name, [member, n](const kiln::Json& j, T& o, kiln::FieldContext& c) { o.*member = ReadClip(j, c, n); },
          [member](const T& o, kiln::FieldContext&) { return WriteClip(o.*member); });
  }
};

// The data asset of the packed resources ("resources/DefaultSounds.json" under the data folder).
class ScriptableDefaultSounds : public DefaultSoundClips {
 public:
  static constexpr const char* RESOURCE = "DefaultSounds";
  // The asset, or nullptr when the file is missing or is not such an asset (one log line).
  static std::shared_ptr<ScriptableDefaultSounds> LoadResource();
};

class AudioPlayer {
 public:
  // Loaded once, on first use; nullptr when the resource is missing.
  static ScriptableDefaultSounds* defaultSounds();
  // The end-check list (sources are not owned; destroyed ones are dropped when looked at).
  static std::vector<kiln::Ref<kiln::AudioSource>>& audioSourceList();

  // Plays the clip on the source (none: the main camera's source, made when missing). Nothing
  // plays without the default sounds resource; end_check still enters the source in the list.
  static void PlayAudioClip(std::shared_ptr<kiln::AudioClip> audioClip, kiln::AudioSource* audioSource,
                            float audioVolume, bool end_check, bool loop);
  // True while the first live entry of the end-check list plays. Stopped, destroyed and
  // looping sources are dropped: a looping sound never ends, so waiting on it would hold the
  // template for ever.
  static bool IsAudioPlaying();

  // Forgets the loaded resource and the list (tests).
  static void ResetForTests();
};

// The holder of the default clips in scenes; the first one is kept across scene loads and
// later copies destroy themselves at wake.
class AudioPlayerSounds : public kiln::MonoBehaviour, public DefaultSoundClips {
  KILN_COMPONENT(AudioPlayerSounds, kiln::MonoBehaviour)

 public:
  static AudioPlayerSounds* instance() { return s_instance.get(); }
  void Awake() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    DefaultSoundClips::Fields(t);
  }

  static void ResetForTests() { s_instance.reset(); }

 private:
  static inline kiln::Ref<AudioPlayerSounds> s_instance;
};

}  // namespace Vellum
