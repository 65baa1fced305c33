// Decoding of the asset files a scene names, done on the loading worker before activation, so
// that the frame that activates a scene finds its images and sounds decoded already. Modules
// that load a kind of file register a loader for its extensions (the render module for images,
// the audio module for sounds); the loader goes through the module's own asset cache, and the
// handles it returns keep the decoded assets alive until the scene holds them itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/json.h"

namespace kiln {

struct ScenePreload {
  // Takes a path as written in a scene file; returns a handle that keeps the asset alive.
  using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;
  // `extension` with its dot, lower case (".png"). Returns true so it can initialise a static.
  static bool Register(const std::string& extension, Loader loader);
  // `field` names a field of scene data whose path values `loader` prepares, once per value
  // met (for assets that each reader takes for itself). Returns true, as Register.
  static bool RegisterField(const std::string& field, Loader loader);
  // Every string of the scene data, and of the JSON files it names (prefabs, skeleton data; each
  // file once), whose extension has a loader, loaded once each. The JSON files are held parsed
  // (ParsedFiles) for their readers at activation. Safe on any thread; missing files are logged
  // by the loaders as they would be at activation.
  static std::vector<std::shared_ptr<void>> LoadAll(const Json& data);
};

}  // namespace kiln
