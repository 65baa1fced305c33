/*
 * Drives an AudioMixer in two ways. The null device mixes only when Advance is called, turning
 * seconds into frames and optionally keeping the output; the SDL device lets SDL's audio thread
 * pull frames through Callback. The mixer is borrowed and must outlive the time the device is
 * open.
 */
#include "engine/audio/audio_device.h"

#include <cmath>

#include <SDL.h>

#include "engine/audio/audio_mixer.h"
#include "engine/platform/debug.h"

namespace kiln {

AudioDevice::~AudioDevice() = default;

bool NullAudioDevice::Open(AudioMixer& mixer) {
  mixer_ = &mixer;
  time_ = 0;
  framesDone_ = 0;
  return true;
}

void NullAudioDevice::Close() { mixer_ = nullptr; }

void NullAudioDevice::Advance(double seconds) {
  // Written as a negated comparison so that NaN is turned away too.
  if (!mixer_ || !(seconds > 0) || !std::isfinite(seconds)) return;
  // Frames follow the running total of time, so rounding never drifts.
  time_ += seconds;
  // At a rate of 1000, two steps of 0.0004 seconds give totals of 0.4 and 0.8, so 0 frames and
  // then 1; rounding each step alone would give none.
  long long target = std::llround(time_ * mixer_->outputRate());
  int frames = int(target - framesDone_);
  framesDone_ = target;
  if (frames <= 0) return;
  if (capture_) {
    size_t at = captured_.size();
    captured_.resize(at + size_t(frames) * AudioMixer::kChannels);
    mixer_->Mix(captured_.data() + at, frames);
  } else {
    mixer_->Mix(nullptr, frames);
  }
}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(AudioMixer& mixer) {
  Close();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() + ")");
      return false;
    }
    // Close shuts the audio subsystem down only if this device started it.
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = mixer.outputRate();
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  mixer_ = &mixer;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    Debug::LogWarning(std::string("Audio: cannot open the audio device (") + SDL_GetError() + ")");
    mixer_ = nullptr;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  // SDL may open at another rate, and the mixer must know it before the device is unpaused and the
  // callback begins.
  mixer.SetOutputRate(have.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    device_ = 0;
  }
  // Cleared only after the device is closed, because the callback uses the pointer without a
  // check.
  mixer_ = nullptr;
  if (ownsSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
}

void SdlAudioDevice::Callback(void* user, unsigned char* stream, int len) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  // SDL gives the length in bytes: with 2 channels, 8192 bytes are 1024 frames.
  int frames = len / int(sizeof(float) * AudioMixer::kChannels);
  self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace kiln
