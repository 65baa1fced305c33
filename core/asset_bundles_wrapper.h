#pragma once
// AssetBundlesWrapper: loads an asset bundle of the running platform from
// <streaming assets>/AssetBundles/<platform folder>/<name>, at once or as a task. The platform
// folder is "CustomPlatform" on Android, "iOS" on iPhone and "Editor" in the desktop editor;
// any other platform is not supported (a log line and none). Bundle names are file names: one
// that could leave its folder is refused with a log line.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/asset_bundle.h"
#include "engine/platform/tasks.h"

namespace Quorvik {

class AssetBundlesWrapper {
 public:
  using BundleTask = std::shared_ptr<kiln::Task<std::shared_ptr<kiln::AssetBundle>>>;
  static constexpr int CHECK_INTERVAL_MS = 100;

  // None on an unsupported platform.
  static std::optional<std::string> PlatformFolder();

  static std::shared_ptr<kiln::AssetBundle> LoadAssetBundleSync(const std::string& name);
  static std::shared_ptr<kiln::AssetBundle> GetAssetBundleSync(const std::string& folder, const std::string& name);
  // Tasks whose result is the bundle, or nullptr.
  static BundleTask LoadAssetBundle(const std::string& name);
  static BundleTask GetAssetBundle(const std::string& folder, const std::string& name);

  static std::string BundlePath(const std::string& folder, const std::string& name);
};

}  // namespace Quorvik
