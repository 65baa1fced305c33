/*
 * Keeps photos as PNG files, one folder per scene, and lists and removes them. A caller gets a
 * free name from NewName and passes it to Save with the same scene id; Save itself replaces a file
 * that already has the name. The file system calls report through an error_code, so a disk error
 * ends in false or a shorter list instead of an exception.
 */
#include "progression/photo_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/application.h"
#include "engine/platform/debug.h"

namespace Quorvik {

namespace fs = std::filesystem;

std::string PhotoFiles::Root() { return kiln::Application::persistentDataPath() + "/all_photos/"; }

bool PhotoFiles::ValidSceneId(const std::string& sceneId) {
  if (sceneId.empty() || sceneId.size() > 64) return false;
  // Dots and slashes are refused, so an id such as "../x" cannot lead out of the root folder. The
  // cast is needed because isalnum is undefined for negative char values.
  return std::all_of(sceneId.begin(), sceneId.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

std::string PhotoFiles::NewName(const std::string& sceneId, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  // Fixed-width fields with leading zeros, from year down to second, make the name order in List
  // follow the local time.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  const std::string base = std::string("photo_") + stamp;
  const std::string folder = Root() + sceneId + "/";
  std::error_code ec;
  std::string name = base;
  // Nothing is reserved on disk, so the name is free only until another file takes it. If the
  // check itself fails, exists returns false and the loop ends with the current name.
  for (int n = 2; fs::exists(folder + name + ".png", ec); ++n) name = base + "_" + std::to_string(n);
  return name;
}

bool PhotoFiles::Save(const std::string& sceneId, const std::string& name, const kiln::Texture2D& texture) {
  if (!ValidSceneId(sceneId)) {
    kiln::Debug::LogWarning("PhotoGallery::SaveToFile: the scene id \"" + sceneId + "\" cannot name a folder, photo not saved");
    return false;
  }
  const std::string folder = Root() + sceneId + "/";
  std::error_code ec;
  // The error is not read here: a folder that could not be made shows up below, when the stream
  // fails to open.
  fs::create_directories(folder, ec);
  std::vector<uint8_t> png = texture.EncodeToPNG();
  const std::string path = folder + name + ".png";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The flush pushes buffered bytes out, so that a write error is noticed before success is
  // reported.
  if (png.empty() || !out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())) ||
      !out.flush()) {
    kiln::Debug::LogWarning("PhotoGallery::SaveToFile: cannot write " + path);
    // Closed before removal, so that no partly written photo is left for List to find.
    out.close();
    fs::remove(path, ec);
    return false;
  }
  return true;
}

std::vector<PhotoFile> PhotoFiles::List(bool all, const std::string& sceneId) {
  std::vector<PhotoFile> list;
  std::error_code ec;
  const std::string root = Root();
  if (!fs::is_directory(root, ec)) return list;
  std::vector<std::string> folders;
  if (all) {
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec)) folders.push_back(it->path().string());
    // Directory iteration has no defined order, hence the sorting. With several folders the result
    // runs folder by folder, not by time across all scenes.
    std::sort(folders.begin(), folders.end());
  } else {
    if (!ValidSceneId(sceneId) || !fs::is_directory(root + sceneId, ec)) return list;
    folders.push_back(root + sceneId);
  }
  for (const std::string& folder : folders) {
    std::vector<PhotoFile> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension().string() != ".png") continue;
      files.push_back({it->path().string(), it->path().filename().string()});
    }
    std::sort(files.begin(), files.end(), [](const PhotoFile& a, const PhotoFile& b) { return a.fileName < b.fileName; });
    list.insert(list.end(), files.begin(), files.end());
  }
  return list;
}

bool PhotoFiles::Delete(const std::string& path) {
  std::error_code ec;
  // Both paths are resolved before they are compared, so links and ".." steps count as the place
  // they really lead to. A file outside the root then has a relative path starting with "..".
  const fs::path root = fs::weakly_canonical(Root(), ec);
  const fs::path file = fs::weakly_canonical(path, ec);
  auto rel = file.lexically_relative(root);
  if (ec || rel.empty() || *rel.begin() == ".." || file.extension() != ".png") {
    kiln::Debug::LogWarning("PhotoGallery::DeletePhoto: " + path + " is not a photo file, not deleted");
    return false;
  }
  // remove returns false without an error when the file is already gone; that too is logged and
  // reported as a failure.
  if (!fs::remove(file, ec) || ec) {
    kiln::Debug::LogWarning("PhotoGallery::DeletePhoto: cannot delete " + path + (ec ? " (" + ec.message() + ")" : ""));
    return false;
  }
  return true;
}

}  // namespace Quorvik
