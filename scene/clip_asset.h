// Audio clips named in scene files: a path under the data folder ("sounds/click.wav"). A clip
// loaded once is shared while anything holds it. Until the audio module reads clips as assets
// itself, scene records read their clip fields through these two functions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace Vellum {

struct ClipAsset {
  // null or "" reads as no clip; a path loads (a missing file is a silent clip and a log line).
  static std::shared_ptr<kiln::AudioClip> Read(const kiln::Json& j, kiln::FieldContext& ctx);
  static kiln::Json Write(const std::shared_ptr<kiln::AudioClip>& clip);
  static std::shared_ptr<kiln::AudioClip> Load(const std::string& path);
  // A list of clip paths.
  static std::vector<std::shared_ptr<kiln::AudioClip>> ReadList(const kiln::Json& j, kiln::FieldContext& ctx);
  static kiln::Json WriteList(const std::vector<std::shared_ptr<kiln::AudioClip>>& clips);
  static void ClearCache();
};

}  // namespace Vellum
