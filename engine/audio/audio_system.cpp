/*
 * Owns the single mixer and the device that plays it, both created on first use. A null device is
 * in place from the start, and each switch closes the current device before opening the next on
 * the same mixer. Callers may therefore use device() without a null check.
 */
#include "engine/audio/audio_system.h"

#include <memory>

namespace kiln {
namespace {

struct System {
  // Declared before the device so that it is destroyed after it.
  AudioMixer mixer;
  std::unique_ptr<AudioDevice> device;
  System() {
    device = std::make_unique<NullAudioDevice>();
    device->Open(mixer);
  }
  ~System() {
    if (device) device->Close();
  }
};

System& Sys() {
  static System s;
  return s;
}

}  // namespace

AudioMixer& AudioSystem::mixer() { return Sys().mixer; }
AudioDevice& AudioSystem::device() { return *Sys().device; }

bool AudioSystem::UseSdlDevice() {
  System& s = Sys();
  auto sdl = std::make_unique<SdlAudioDevice>();
  s.device->Close();
  if (!sdl->Open(s.mixer)) {
    // Closes the old device a second time, so Close has to accept repeated calls.
    UseNullDevice();
    return false;
  }
  s.device = std::move(sdl);
  return true;
}

void AudioSystem::UseNullDevice() {
  System& s = Sys();
  if (s.device) s.device->Close();
  s.device = std::make_unique<NullAudioDevice>();
  s.device->Open(s.mixer);
}

NullAudioDevice* AudioSystem::nullDevice() { return dynamic_cast<NullAudioDevice*>(Sys().device.get()); }

void AudioSystem::Update(double dt) { Sys().device->Advance(dt); }

void AudioSystem::ResetForTests() {
  System& s = Sys();
  s.mixer.StopAll();
  s.mixer.SetListenerVolume(1);
  s.mixer.ClearListenerMultipliers();
  s.mixer.SetListenerPaused(false);
  s.mixer.SetOutputRate(44100);
  UseNullDevice();
}

void AudioSystem::Shutdown() {
  System& s = Sys();
  s.mixer.StopAll();
  if (s.device) s.device->Close();
  // A null device stays behind, so calls made after shutdown still find one.
  s.device = std::make_unique<NullAudioDevice>();
  s.device->Open(s.mixer);
}

}  // namespace kiln
