#pragma once
// Small typed key-value store that survives restarts, kept in one JSON file. Values keep their
// type: reading a key as another type gives the default. Safe from any thread.
#include <functional>
#include <string>
#include <vector>

namespace kiln {

struct PlayerPrefs {
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::vector<std::string> GetAllKeys();  // sorted

  // Writes the store atomically (temp file, fsync, rename), then refreshes "<file>.bak", the
  // copy used when the file is found damaged. False (and a log line) if it could not write.
  static bool Save();
  // Save with other work in the middle, so that the store's way to the disk overlaps it: the
  // store is written to its scratch file and set going, `meanwhile` runs (a writer putting its
  // own files on disk), then the save finishes as Save does. `meanwhile` must not save the
  // preferences itself.
  static bool Save(const std::function<void()>& meanwhile);
  // Saves only when something changed since the last load or save (pause and quit call it).
  static bool SaveIfChanged();

  // The file; default <Application::preferencesPath()>/player_prefs.json, apart from the data
  // folder. Setting it forgets the values in
  // memory; they are read from the new file when next needed.
  static void SetStorePath(const std::string& path);
  static std::string storePath();
  // Forgets the values in memory and reads the file again, as after a restart.
  static void Reload();
};

}  // namespace kiln
