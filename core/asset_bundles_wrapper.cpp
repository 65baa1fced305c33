/*
 * Finds the bundle folder of the running platform, checks the names, builds the path and loads the
 * bundle, directly or in a task. The two Load methods choose the folder and pass on to the Get
 * methods, which do the checking, so callers who name a folder themselves go through the same
 * check.
 */
#include "core/asset_bundles_wrapper.h"

#include <chrono>
#include <thread>

#include "core/data_manager.h"
#include "engine/core/developer_settings.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace Quorvik {
namespace {

bool SafeNames(const std::string& folder, const std::string& name) {
  // Both parts are tested because BundlePath joins them as they are, without any check of its own.
  if (DataManager::IsSafeName(folder) && DataManager::IsSafeName(name)) return true;
  kiln::Debug::LogError("AssetBundlesWrapper: refused the bundle \"" + name + "\" in \"" + folder +
                        "\": it would leave the bundle folder");
  return false;
}

void LogUnsupported() { kiln::Debug::LogError("Platform not supported: " + kiln::Application::platform()); }

}  // namespace

std::optional<std::string> AssetBundlesWrapper::PlatformFolder() {
  // Tested first, so the editor gets its own folder whatever platform() returns.
  if (kiln::DeveloperSettings::desktopEditor()) return "Editor";
  std::string platform = kiln::Application::platform();
  if (platform == "Android") return "CustomPlatform";
  if (platform == "IPhonePlayer" || platform == "iOS") return "iOS";
  return std::nullopt;
}

std::string AssetBundlesWrapper::BundlePath(const std::string& folder, const std::string& name) {
  return kiln::Application::streamingAssetsPath() + "/AssetBundles/" + folder + "/" + name;
}

std::shared_ptr<kiln::AssetBundle> AssetBundlesWrapper::LoadAssetBundleSync(const std::string& name) {
  std::optional<std::string> folder = PlatformFolder();
  if (!folder) {
    LogUnsupported();
    return nullptr;
  }
  return GetAssetBundleSync(*folder, name);
}

std::shared_ptr<kiln::AssetBundle> AssetBundlesWrapper::GetAssetBundleSync(const std::string& folder, const std::string& name) {
  if (!SafeNames(folder, name)) return nullptr;
  return kiln::AssetBundle::LoadFromFile(BundlePath(folder, name));
}

AssetBundlesWrapper::BundleTask AssetBundlesWrapper::LoadAssetBundle(const std::string& name) {
  std::optional<std::string> folder = PlatformFolder();
  if (!folder) {
    LogUnsupported();
    // The failure also comes as a task, so the caller collects nullptr the same way as a bundle.
    return kiln::Tasks::Run([]() -> std::shared_ptr<kiln::AssetBundle> { return nullptr; });
  }
  return GetAssetBundle(*folder, name);
}

AssetBundlesWrapper::BundleTask AssetBundlesWrapper::GetAssetBundle(const std::string& folder, const std::string& name) {
  if (!SafeNames(folder, name)) return kiln::Tasks::Run([]() -> std::shared_ptr<kiln::AssetBundle> { return nullptr; });
  std::string path = BundlePath(folder, name);
  // Copies the path, since the task can outlive this call.
  return kiln::Tasks::Run([path] {
    auto load = kiln::AssetBundle::LoadFromFileAsync(path);
    // The body is empty because WaitFor does the waiting, up to 100 ms a round.
    while (!load->WaitFor(std::chrono::milliseconds(CHECK_INTERVAL_MS))) {
    }
    return load->Result();  // a failure inside ends this task with it
  });
}

}  // namespace Quorvik
