// PhotoFiles: the photos of the player's creations on disk, under the data folder's
// "all_photos/<scene id>/". Names are made here only: "photo_" + yyyyMMddHHmmss of the local
// time, with "_2", "_3" ... when that file exists, so no photo overwrites another. Listing keeps
// each file's full path so that removing a photo removes exactly that file.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/render/texture2d.h"

namespace Quorvik {

struct PhotoFile {
  std::string path;      // full path
  std::string fileName;  // name with its extension
};

class PhotoFiles {
 public:
  static constexpr size_t MAX_PHOTO_BYTES = 32 * 1024 * 1024;

  // The data folder's "all_photos/", ending in "/".
  static std::string Root();
  // A scene folder name is the scene's number or a plain word (letters, digits, "_" and "-").
  static bool ValidSceneId(const std::string& sceneId);
  // A free name (without extension) for a photo of the scene taken at `when`.
  static std::string NewName(const std::string& sceneId, std::time_t when);
  // Writes the texture as the scene's photo named `name`; false with one log line on an error.
  static bool Save(const std::string& sceneId, const std::string& name, const kiln::Texture2D& texture);
  // ".png" files (exact case) of every scene folder (all) or of the scene's folder, by name.
  static std::vector<PhotoFile> List(bool all, const std::string& sceneId);
  // Deletes that one file, when it is a photo under Root(); false with one log line otherwise.
  static bool Delete(const std::string& path);
};

}  // namespace Quorvik
