// Sounds: WAV and Ogg Vorbis clips read from memory.
#include "engine/audio/audio_clip.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(sound) {
  kiln::fuzz::QuietLog();
  auto clip = kiln::AudioClip::LoadFromMemory("fuzz", data, size);
  (void)clip;
  return 0;
}
