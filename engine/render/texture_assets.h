// Loading textures named in scene files: paths are relative to Application::dataPath() (absolute
// paths are used as they are). A texture loaded once is shared while anything holds it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture2d.h"

namespace kiln {

struct TextureAssets {
  static std::string Resolve(const std::string& path);
  // Never null: a missing or corrupt file gives the magenta placeholder (logged once per load).
  static std::shared_ptr<Texture2D> Load(const std::string& path);
  static void ClearCache();
};

}  // namespace kiln
