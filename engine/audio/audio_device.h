// Where mixed audio goes. The SDL device pulls from the mixer on its own thread; the null
// device advances the mixer with the engine clock (headless runs and tests), so a clip stops
// playing exactly when its length in engine time has passed.
#pragma once

#include <vector>

namespace kiln {

class AudioMixer;

class AudioDevice {
 public:
  virtual ~AudioDevice();
  virtual bool Open(AudioMixer& mixer) = 0;
  virtual void Close() = 0;
  // Called once per frame with the frame's unscaled time.
  virtual void Advance(double seconds) {}
  virtual const char* name() const = 0;
};

class NullAudioDevice : public AudioDevice {
 public:
  bool Open(AudioMixer& mixer) override;
  void Close() override;
  void Advance(double seconds) override;
  const char* name() const override { return "null"; }

  // Keep the mixed stereo samples of every Advance (tests read them); off by default, when
  // the mixer only advances.
  void SetCapture(bool capture) { capture_ = capture; }
  const std::vector<float>& captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 private:
  AudioMixer* mixer_ = nullptr;
  double time_ = 0;
  long long framesDone_ = 0;
  bool capture_ = false;
  std::vector<float> captured_;
};

class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override;
  bool Open(AudioMixer& mixer) override;  // false (with a log line) when no device opens
  void Close() override;
  const char* name() const override { return "sdl"; }

 private:
  static void Callback(void* user, unsigned char* stream, int len);
  AudioMixer* mixer_ = nullptr;
  unsigned device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace kiln
