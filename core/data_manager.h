#pragma once
// DataManager: one JSON file per (record type, key) under <data folder>/Data/<type>/<key>.json,
// with a default copy shipped as <streaming assets>/Data/<type>/<key>.json. A record type names
// its folder with `static constexpr const char* DATA_TYPE`. Keys and type names are file names:
// one that could leave its folder ("/", "\\", "..", empty) is refused with a log line. In the
// desktop editor SaveData writes the default copy instead of the saved one.
#include <optional>
#include <string>

#include "engine/data/json.h"
#include "engine/data/record.h"

namespace Quorvik {

template <class T>
concept DataRecord = kiln::Record<T> && requires { T::DATA_TYPE; };

class DataManager {
 public:
  static constexpr const char* JSON_EXTENSION = "json";
  static constexpr const char* DATA_LOCATION = "Data";

  template <DataRecord T>
  static bool SaveData(const std::string& key, const T& value) {
    return SaveJson(T::DATA_TYPE, key, kiln::ToJson(value));
  }
  // The saved copy, else the default copy, else none (and one warning).
  template <DataRecord T>
  static std::optional<T> LoadData(const std::string& key) {
    std::optional<kiln::Json> j = LoadJson(T::DATA_TYPE, key);
    if (!j) return std::nullopt;
    T value{};
    if (!kiln::FromJson(*j, value, std::string("DataManager ") + T::DATA_TYPE + "/" + key)) return std::nullopt;
    return value;
  }

  static bool SaveJson(const std::string& type, const std::string& key, const kiln::Json& value);
  static std::optional<kiln::Json> LoadJson(const std::string& type, const std::string& key);
  // The default copy's text, or none when it does not exist.
  static std::optional<std::string> TryLoadDefault(const std::string& type, const std::string& key);

  static bool IsSafeName(const std::string& name);
  static std::string SavedPath(const std::string& type, const std::string& key);
  static std::string DefaultPath(const std::string& type, const std::string& key);
};

}  // namespace Quorvik
