// The one-time import of the earlier edition's values and pictures (see saved_assets.h and
// shared_object.h for the reading). Everything read here is outside input: a damaged file adds
// nothing, a picture that is not an image is skipped, and names of written files are made from
// the digits of the earlier edition's names only.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "core/math_utils.h"
#include "core/saved_data.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/render/png_codec.h"
#include "scene/game_manager.h"
#include "scene/invariant_number.h"
#include "scene/saved_assets.h"

namespace Vellum {

namespace fs = std::filesystem;

namespace {

constexpr const char* LOADED_KEY = "AIR_data_loaded";
constexpr size_t MAX_PICTURE_BYTES = 32 * 1024 * 1024;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The scene number of a photo: its folder must be named "Template" + digits.
bool PhotoScene(const fs::path& p, std::string& scene) {
  static const std::regex folder("Template([0-9]+)");
  std::smatch m;
  const std::string parent = p.parent_path().filename().string();
  // The whole folder name has to match: "Template12" gives "12", while "Template12b" is refused.
  // As scene then holds digits only, using it as a folder name cannot lead out of the target
  // directory.
  if (!std::regex_match(parent, m, folder)) return false;
  scene = m[1].str();
  return true;
}

// The size is asked for first, so an empty or oversized file is turned away before any of it is
// loaded. The error_code overload reports a missing file through ec instead of throwing.
bool ReadPicture(const std::string& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec || size == 0 || size > MAX_PICTURE_BYTES) return false;
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

}  // namespace

void GameManager::CopyAIRVersionData() {
  if (Quorvik::SavedData::HasKey(LOADED_KEY)) return;
  // Set before the work: an import that fails or is cut short is not tried again.
  Quorvik::SavedData::SetInt(LOADED_KEY, 1);
  SavedAssets::Init(kiln::Application::identifier(), std::to_string(game_id));
  CopyAIRVersionSavedImages("smart", SavedAssets::GetSmarts());
  CopyAIRVersionSavedImages("all_photos", SavedAssets::GetAllPhotos());
  for (const SOValue& v : SavedAssets::GetSharedObject().values) {
    // A stored LOADED_KEY is passed over so that it cannot replace the flag set above.
    if (v.key.empty() || v.key == LOADED_KEY) continue;
    // Offsets are handled before the general rules because they are rescaled: 100 under a key with
    // "offset_y" becomes -0.5, under another offset key 0.5. They are saved as text whatever type
    // they came in.
    if (Contains(v.key, "offset_")) {
      float f = 0;
      if (v.type == SOTypes::TYPE_STRING) f = Quorvik::MathUtils::ParseFloat(v.string_val, 0);
      else if (v.type == SOTypes::TYPE_DOUBLE) f = static_cast<float>(v.double_val);
      else if (v.type == SOTypes::TYPE_INT) f = static_cast<float>(v.int_val);
      if (Contains(v.key, "offset_y")) f = -f;
      Quorvik::SavedData::SetString(v.key, InvariantFloatText(f / 200));
      continue;
    }
    // A purchase list with no items is left out, so it neither creates nor overwrites a saved
    // entry.
    if (Contains(v.key, "_Purchased_Items") && v.type == SOTypes::TYPE_STRING && v.string_val == "{\"bought_items\":[]}") continue;
    if (v.type == SOTypes::TYPE_STRING) {
      if (v.has_string) Quorvik::SavedData::SetString(v.key, v.string_val);
    } else if (v.type == SOTypes::TYPE_DOUBLE) {
      // The invariant culture fixes the decimal separator, so the saved text does not vary with
      // the device's language.
      Quorvik::SavedData::SetString(v.key, Quorvik::MathUtils::FormatDouble(v.double_val, kiln::Culture::Invariant()));
    } else if (v.type == SOTypes::TYPE_INT) {
      Quorvik::SavedData::SetInt(v.key, v.int_val);
    }
  }
}

// Copies each accepted picture into a folder named by title, photos one level deeper by scene
// number. A picture that fails a check is logged and skipped without stopping the rest; directory
// errors go to ec and do not throw.
void GameManager::CopyAIRVersionSavedImages(const std::string& title, const std::vector<std::string>& paths) {
  const std::string d = kiln::Application::persistentDataPath() + "/" + title + "/";
  std::error_code ec;
  fs::create_directories(d, ec);
  const bool photos = title == "all_photos";
  const std::regex pattern(photos ? SavedAssets::PHOTO_PATTERN : SavedAssets::SMART_PATTERN);
  for (const std::string& p : paths) {
    const fs::path path(p);
    std::smatch m;
    const std::string file = path.filename().string();
    if (!std::regex_search(file, m, pattern)) {
      kiln::Debug::LogWarning(title + " " + p + ": not a picture name of the earlier edition, skipped");
      continue;
    }
    // Only the part that matched the pattern goes into the new name; other text in the old file
    // name is dropped.
    const std::string name = m[0].str();
    std::string scene;
    if (photos && !PhotoScene(path, scene)) {
      kiln::Debug::LogWarning(title + " " + p + ": not in a scene folder \"Template<number>\", skipped");
      continue;
    }
    std::vector<uint8_t> bytes;
    if (!ReadPicture(p, bytes)) {
      kiln::Debug::Log(title + " " + p + ": bytes is null");
      continue;
    }
    kiln::DecodedImage image;
    std::string error;
    // Decoding serves as a check only: the bytes written below are the original ones, not a new
    // encoding of image.
    if (!kiln::DecodeImage(bytes.data(), bytes.size(), image, error)) {
      kiln::Debug::LogWarning(title + " " + p + ": not an image (" + error + "), skipped");
      continue;
    }
    std::string folder = d;
    if (photos) {
      folder += scene + "/";
      fs::create_directories(folder, ec);
    }
    const std::string target = folder + name + "_from_vellum.png";
    // trunc replaces a file of the same name, so of two paths with the same matched part and scene
    // the later one remains.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
      kiln::Debug::LogWarning(title + " " + p + ": could not write " + target);
  }
}

}  // namespace Vellum
