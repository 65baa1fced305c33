/*
 * Builds the folder paths of an earlier installation from platform and application id, then reads
 * its shared objects and lists its pictures. Init must run first, after the platform name is
 * configured, because the other paths hang from the static main_path and ids it sets. An empty
 * main_path makes the readers return empty results.
 */
#include "scene/saved_assets.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "core/app_config.h"
#include "core/saved_data.h"
#include "engine/platform/application.h"

namespace Vellum {

namespace fs = std::filesystem;

namespace {
bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
}  // namespace

// With an empty root, "air.com.a" on android gives /data/user/0/air.com.a/com.a/Local Store/: the
// prefix stays in the outer folder but not in the inner one. Unknown platforms give an empty path.
std::string SavedAssets::MainPathFor(const std::string& platform, const std::string& appId) {
  const bool air = StartsWith(appId, "air.");
  const std::string id = air ? appId.substr(4) : appId;
  if (platform == "android") return filesystem_root + (air ? "/data/user/0/air." : "/data/user/0/") + id + "/" + id + "/Local Store/";
  if (platform == "amazon") return filesystem_root + (air ? "/data/data/air." : "/data/data/") + id + "/" + id + "/Local Store/";
  if (platform == "ios") {
    fs::path data(kiln::Application::persistentDataPath());
    // Takes the sibling Library folder of the persistent data folder. That path must not end in a
    // slash, or parent_path would strip only the slash. filesystem_root is not applied here.
    return data.parent_path().string() + "/Library/Application Support/" + id + "/Local Store/";
  }
  return "";
}

void SavedAssets::Init(const std::string& appId, const std::string& gameNumber) {
  bundle_id = StartsWith(appId, "air.") ? appId.substr(4) : appId;
  vellum_app_id = gameNumber;
  main_path = MainPathFor(Quorvik::AppConfig::platform_name, appId);
}

std::string SavedAssets::GlobalPath() { return main_path + "#SharedObjects/global.sol"; }

// Dots become folders: com.a.b gives #SharedObjects/#com/a/b.sol.
std::string SavedAssets::LocalPath() {
  std::string id = bundle_id;
  std::replace(id.begin(), id.end(), '.', '/');
  return main_path + "#SharedObjects/#" + id + ".sol";
}

// Parses both files into one object, global before local. A missing file is noted in the saved
// data and skipped, so the result may be partly filled or empty.
SharedObject SavedAssets::GetSharedObject() {
  std::error_code ec;
  if (main_path.empty() || !fs::is_directory(main_path, ec)) Quorvik::SavedData::SetString("Dir main_path not exist", main_path);
  SharedObject so;
  if (main_path.empty()) return so;
  if (!fs::is_regular_file(GlobalPath(), ec)) Quorvik::SavedData::SetString("file in global_so_path not exist", GlobalPath());
  else SharedObjectParser::Parse(GlobalPath(), so);
  if (!fs::is_regular_file(LocalPath(), ec)) Quorvik::SavedData::SetString("file in local_so_path not exist", LocalPath());
  else SharedObjectParser::Parse(LocalPath(), so);
  return so;
}

// File system errors end the listing quietly, but a malformed pattern throws from std::regex. The
// order is that of text, so photo_10.png comes before photo_2.png.
std::vector<std::string> SavedAssets::GetFilesByPattern(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> list;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return list;
  // The patterns end in a look-ahead for ".png", which ECMAScript expressions read as written.
  const std::regex re(pattern);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string p = it->path().string();
    // The search covers the whole path, so a match in a folder name would count as well.
    if (std::regex_search(p, re)) list.push_back(p);
  }
  std::sort(list.begin(), list.end());
  return list;
}

std::vector<std::string> SavedAssets::GetSmarts() {
  if (main_path.empty()) return {};
  return GetFilesByPattern(main_path + "content/SmartObj/", SMART_PATTERN);
}

std::vector<std::string> SavedAssets::GetScenePhotos(const std::string& sceneId) {
  if (main_path.empty()) return {};
  // Game number 7 and scene 3 give Game_7/Template3/ under main_path.
  return GetFilesByPattern(main_path + "Game_" + vellum_app_id + "/Template" + sceneId + "/", PHOTO_PATTERN);
}

// Looks exactly one level down: pictures lying directly in the game folder are not listed. Results
// are grouped by folder, with the folders in text order too.
std::vector<std::string> SavedAssets::GetAllPhotos() {
  std::vector<std::string> list;
  const std::string folder = main_path + "Game_" + vellum_app_id + "/";
  std::error_code ec;
  if (main_path.empty() || !fs::is_directory(folder, ec)) {
    Quorvik::SavedData::SetString("GetAllPhotos dir not exist", folder);
    return list;
  }
  std::vector<std::string> dirs;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) dirs.push_back(it->path().string());
  std::sort(dirs.begin(), dirs.end());
  for (const std::string& d : dirs) {
    std::vector<std::string> files = GetFilesByPattern(d, PHOTO_PATTERN);
    list.insert(list.end(), files.begin(), files.end());
  }
  return list;
}

}  // namespace Vellum
