// Parsed JSON files handed from the scene-loading worker to the readers that run at activation.
// The worker reads and parses the JSON files a scene names (prefabs, skeleton data) and holds
// them here; a reader on the main thread takes the held document instead of reading and parsing
// the file again. A document stays findable while a handle returned by Hold lives, so nothing
// is kept once the load that held it is over. Safe on any thread; held documents never change.
#pragma once

#include <memory>
#include <string>

#include "engine/data/json.h"

namespace kiln {

struct ParsedFiles {
  // Makes `doc` the parsed text of the file at `fullPath` while the returned handle lives.
  static std::shared_ptr<const Json> Hold(const std::string& fullPath, Json doc);
  // The held document of the file at `fullPath`, or nullptr.
  static std::shared_ptr<const Json> Find(const std::string& fullPath);
};

}  // namespace kiln
