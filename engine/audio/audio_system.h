// The process's audio: one mixer and the device it plays on. The null device is the default;
// the windowed player switches to the SDL device with UseSdlDevice. The player loop calls
// Update once per frame with the unscaled frame time (the null device advances by it).
#pragma once

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"

namespace kiln {

struct AudioSystem {
  static AudioMixer& mixer();
  static AudioDevice& device();
  // Opens the SDL device; on failure keeps (or goes back to) the null device and returns false.
  static bool UseSdlDevice();
  static void UseNullDevice();
  // The null device, or nullptr when another device plays.
  static NullAudioDevice* nullDevice();
  static void Update(double unscaledDeltaTime);
  // Stops every voice, closes the device, back to a fresh null device and listener defaults.
  static void ResetForTests();
  static void Shutdown();
};

}  // namespace kiln
