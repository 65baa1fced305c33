// A sound held in memory as interleaved float samples in -1..1. Loaded from WAV or Ogg files,
// or made in code with Create. A clip that cannot be loaded is silence (no samples) and its
// loader writes one log line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace kiln {

class AudioClip {
 public:
  // A generated sound: `samples` interleaved, channels >= 1, frequency > 0 (bad values give
  // an empty clip and a log line).
  static std::shared_ptr<AudioClip> Create(const std::string& name, std::vector<float> samples,
                                           int channels, int frequency);
  // Reads a .wav or .ogg file (chosen by content, not by extension). Missing or corrupt:
  // a silent clip named after the file and one log line.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  static std::shared_ptr<AudioClip> LoadFromMemory(const std::string& name, const uint8_t* data, size_t size);

  const std::string& name() const { return name_; }
  void set_name(const std::string& n) { name_ = n; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const;   // frames per channel
  float length() const;  // seconds
  bool empty() const { return data_.empty(); }
  const std::vector<float>& data() const { return data_; }
  // Copies frames starting at offsetSamples (per channel) into out (interleaved).
  bool GetData(std::vector<float>& out, int offsetSamples) const;
  // Overwrites frames starting at offsetSamples (per channel); false when out of range.
  bool SetData(const std::vector<float>& in, int offsetSamples);

  // A clip as a field of a scene record: a path relative to the data folder. Clips are
  // shared by path while in use. A missing or corrupt file gives a silent clip and one log line.
  static std::shared_ptr<AudioClip> FromAssetJson(const Json& j, FieldContext& ctx);
  Json ToAssetJson() const;
  static std::shared_ptr<AudioClip> LoadAsset(const std::string& path);
  static void ClearAssetCache();

  // The asset path the clip came from ("" for generated clips), relative to the data folder
  // when it was loaded as an asset.
  const std::string& assetPath() const { return assetPath_; }
  void set_assetPath(const std::string& p) { assetPath_ = p; }

 private:
  std::string name_;
  std::string assetPath_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<float> data_;
};

}  // namespace kiln
