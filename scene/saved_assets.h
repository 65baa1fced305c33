// SavedAssets: where the earlier edition of the game kept its values and pictures, and the
// listing of its creation pictures and photos.
#pragma once

#include <string>
#include <vector>

#include "scene/shared_object.h"

namespace Vellum {

class SavedAssets {
 public:
  static constexpr const char* SMART_PATTERN = "smartObj_[0-9]+(?=\\.png)";
  static constexpr const char* PHOTO_PATTERN = "photo_[0-9]+(?=\\.png)";

  static inline std::string bundle_id;
  static inline std::string vellum_app_id;
  static inline std::string main_path;  // ends in "/", or "" on platforms without the earlier edition
  // Prefix of the earlier edition's absolute folders; "" on a device (tests point it at a folder).
  static inline std::string filesystem_root;

  // Application id (a leading "air." is dropped) and the earlier game number; main_path follows
  // from the configuration's platform name.
  static void Init(const std::string& appId, const std::string& gameNumber);
  static std::string MainPathFor(const std::string& platform, const std::string& appId);

  static SharedObject GetSharedObject();
  // Files (not folders) of `folder` whose path matches `pattern` somewhere, sorted by name.
  static std::vector<std::string> GetFilesByPattern(const std::string& folder, const std::string& pattern);
  static std::vector<std::string> GetSmarts();
  static std::vector<std::string> GetScenePhotos(const std::string& sceneId);
  static std::vector<std::string> GetAllPhotos();
  static std::string GlobalPath();
  static std::string LocalPath();
};

}  // namespace Vellum
