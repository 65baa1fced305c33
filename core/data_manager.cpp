/*
 * Stores and loads JSON texts as files, one per type and key, in a writable folder with a shipped
 * folder as fallback. Saving, loading and reading a default each check both names first and then
 * build the path from them. Failures are logged and returned as false or an empty optional.
 */
#include "core/data_manager.h"

#include "engine/core/developer_settings.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace Quorvik {

namespace {

// Refuses (with a log line) names that would leave their folder.
bool CheckNames(const char* where, const std::string& type, const std::string& key) {
  if (DataManager::IsSafeName(type) && DataManager::IsSafeName(key)) return true;
  kiln::Debug::LogError(std::string("DataManager.") + where + ": refused the key \"" + key + "\" of type \"" + type +
                        "\": it would leave the data folder");
  return false;
}

// Joins the names as they are, so they should have passed CheckNames. Type "scores" with key
// "best" gives "Data/scores/best.json".
std::string FileName(const std::string& type, const std::string& key) {
  return std::string(DataManager::DATA_LOCATION) + "/" + type + "/" + key + "." + DataManager::JSON_EXTENSION;
}

}  // namespace

bool DataManager::IsSafeName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Two dots are refused anywhere in the name, so "a..b" fails although it names no parent folder;
  // "a.b" passes.
  if (name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

std::string DataManager::SavedPath(const std::string& type, const std::string& key) {
  return kiln::JoinPath(kiln::Application::persistentDataPath(), FileName(type, key));
}

std::string DataManager::DefaultPath(const std::string& type, const std::string& key) {
  return kiln::JoinPath(kiln::Application::streamingAssetsPath(), FileName(type, key));
}

bool DataManager::SaveJson(const std::string& type, const std::string& key, const kiln::Json& value) {
  if (!CheckNames("SaveData", type, key)) return false;
  // In the desktop editor the file is the shipped default copy.
  std::string path = kiln::DeveloperSettings::desktopEditor() ? DefaultPath(type, key) : SavedPath(type, key);
  // The atomic write keeps a failed save from leaving a half-written file in place of the old one.
  if (!kiln::WriteFileAtomic(path, value.dump())) {
    kiln::Debug::LogError("DataManager.SaveData: cannot write " + path);
    return false;
  }
  return true;
}

std::optional<std::string> DataManager::TryLoadDefault(const std::string& type, const std::string& key) {
  if (!CheckNames("TryLoadDefault", type, key)) return std::nullopt;
  std::string text;
  if (!kiln::ReadFile(DefaultPath(type, key), text)) return std::nullopt;
  return text;
}

std::optional<kiln::Json> DataManager::LoadJson(const std::string& type, const std::string& key) {
  if (!CheckNames("LoadData", type, key)) return std::nullopt;
  std::string text;
  if (kiln::ReadFile(SavedPath(type, key), text)) {
    // A saved copy that exists but does not parse falls through to the default, just like a
    // missing one.
    if (auto j = kiln::ParseJson(text, "DataManager " + type + "/" + key)) return j;
  }
  // An empty default file counts as no data and is not handed to the parser.
  if (std::optional<std::string> fallback = TryLoadDefault(type, key); fallback && !fallback->empty()) {
    if (auto j = kiln::ParseJson(*fallback, "DataManager default " + type + "/" + key)) return j;
  }
  kiln::Debug::LogWarning("DataManager.LoadData::Cannot load data for <" + key + "> from <" + type + ">!");
  return std::nullopt;
}

}  // namespace Quorvik
