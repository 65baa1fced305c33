// ZelkSound: the sound record of scene objects, status bars and templates. Designers give the
// clip and flags; the audio source that plays it is made on the first play (on the main
// camera's object) and kept in `source`.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/data/field_io.h"

namespace Vellum {

struct ZelkSound {
  std::shared_ptr<kiln::AudioClip> audioClip;  // none: the record never plays
  float audioVoulme = 1;                       // 0..1
  bool soundEndCheck = false;  // the template waits for this sound before finishing
  bool loop = false;
  kiln::Ref<kiln::AudioSource> source;  // made on first play, not stored in scene files

  bool hasClip() const { return audioClip != nullptr; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("audioClip", &ZelkSound::audioClip)
        .add("audioVoulme", &ZelkSound::audioVoulme)
        .add("soundEndCheck", &ZelkSound::soundEndCheck)
        .add("loop", &ZelkSound::loop);
  }
};

}  // namespace Vellum
