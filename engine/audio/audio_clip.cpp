/*
 * Builds clips from raw samples, from encoded bytes or from a file, and gives access to their
 * samples by frame. Load reads the file and passes its bytes to LoadFromMemory, which picks a
 * decoder. Failures on these paths still return a clip, never null, that has a name but no
 * samples, so callers can use the result without a check.
 */
#include "engine/audio/audio_clip.h"

#include <iterator>

#include "engine/audio/wav_reader.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace kiln {
namespace {

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension goes, and a leading dot is kept: "sfx/jump.big.wav" gives "jump.big",
  // while ".wav" stays ".wav".
  size_t dot = n.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? n : n.substr(0, dot);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::vector<float> samples, int channels,
                                             int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  if (channels < 1 || channels > 8 || frequency <= 0) {
    Debug::LogWarning("AudioClip " + name + ": bad channel count or frequency, clip is silent");
    return clip;
  }
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // Drops an incomplete last frame, so 7 samples in 2 channels become 6 and frame offsets always
  // line up with the data.
  samples.resize(samples.size() - samples.size() % size_t(channels));
  clip->data_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const std::string& name, const uint8_t* data, size_t size) {
  DecodedAudio decoded;
  std::string error;
  bool ok = false;
  // The first four bytes decide, so a wrong extension does no harm; the size test keeps short
  // input from being read past its end.
  if (size >= 4 && data[0] == 'R' && data[1] == 'I' && data[2] == 'F' && data[3] == 'F')
    ok = DecodeWav(data, size, decoded, error);
  else if (size >= 4 && data[0] == 'O' && data[1] == 'g' && data[2] == 'g' && data[3] == 'S')
    ok = DecodeOgg(data, size, decoded, error);
  else
    error = "neither WAV nor Ogg";
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  if (!ok) {
    Debug::LogWarning("AudioClip " + name + ": " + error + ", clip is silent");
    return clip;
  }
  clip->channels_ = decoded.channels;
  clip->frequency_ = decoded.frequency;
  clip->data_ = std::move(decoded.samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = BaseName(path);
    Debug::LogWarning("AudioClip " + clip->name_ + ": cannot read " + path + ", clip is silent");
    return clip;
  }
  return LoadFromMemory(BaseName(path), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int AudioClip::samples() const { return channels_ > 0 ? int(data_.size() / size_t(channels_)) : 0; }
float AudioClip::length() const { return frequency_ > 0 ? float(double(samples()) / frequency_) : 0.0f; }

// Copies as much as both sides allow and leaves the rest of out untouched. An offset equal to
// samples() is valid and copies nothing. With 2 channels, offset 3 begins at element 6.
bool AudioClip::GetData(std::vector<float>& out, int offset) const {
  if (offset < 0 || offset > samples()) return false;
  size_t start = size_t(offset) * channels_;
  size_t count = std::min(out.size(), data_.size() - start);
  std::copy(data_.begin() + start, data_.begin() + start + count, out.begin());
  return true;
}

bool AudioClip::SetData(const std::vector<float>& in, int offset) {
  if (offset < 0 || offset > samples()) return false;
  size_t start = size_t(offset) * channels_;
  // Input that does not fit is refused whole, before anything is written; the clip never grows.
  if (in.size() > data_.size() - start) return false;
  std::copy(in.begin(), in.end(), data_.begin() + start);
  return true;
}

}  // namespace kiln
