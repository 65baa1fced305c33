// Audio clips named in scene files: a path under the data folder ("sounds/click.wav"), read by
// the audio module's asset loader. null and "" read as no clip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace Vellum {

struct ClipAsset {
  // A path loads (a missing file is a silent clip and a log line).
  static std::shared_ptr<kiln::AudioClip> Read(const kiln::Json& j, kiln::FieldContext& ctx);
  static kiln::Json Write(const std::shared_ptr<kiln::AudioClip>& clip);
  // A list of clip paths.
  static std::vector<std::shared_ptr<kiln::AudioClip>> ReadList(const kiln::Json& j, kiln::FieldContext& ctx);
  static kiln::Json WriteList(const std::vector<std::shared_ptr<kiln::AudioClip>>& clips);
};

}  // namespace Vellum
