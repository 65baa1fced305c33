#pragma once
// SavedData: the one persistent key-value store of the game and the kit. Values are held as
// text in a map; every change is mirrored into the preferences store under the same key, and
// the whole map is written to saved_data.json in the data folder (see saved_data_files.h).
// When the file is lost or damaged, the store comes back from the mirror.
// Everything here runs on the main thread, except error_counter, which writers also touch.
#include <atomic>
#include <string>

#include "core/saved_data_files.h"
#include "core/saved_data_pairs.h"

namespace Quorvik {

class SavedData {
 public:
  static constexpr const char* SAVED_DATA_FILE = SavedDataFiles::SAVED_DATA_FILE;
  static constexpr const char* SAVED_DATA_FILE_TEMP = SavedDataFiles::SAVED_DATA_FILE_TEMP;
  static constexpr const char* SAVED_DATA_FILE_BACKUP = SavedDataFiles::SAVED_DATA_FILE_BACKUP;
  static constexpr int ERROR_LIMIT = SavedDataFiles::ERROR_LIMIT;
  // Kept only in the preferences store, never in the map or the file.
  static constexpr const char* PREF_DATA_PATH = "android_persistentDataPath";
  static constexpr const char* PREF_HAS_BACKUP = "PlayerPref_has_backup";
  // Set while a Clear is under way (see Clear).
  static constexpr const char* PREF_CLEARING = "PlayerPref_clearing";
  // Kit key: the number of the save, counted up by each one, in the file and the mirror. After
  // a kill, the newer of the two is the store (see Init).
  static constexpr const char* GENERATION_KEY = "saved_data_generation";
  // How long quitting (and Init / Clear) waits for writes still in the queue.
  static constexpr double PENDING_SAVES_WAIT_SECONDS = 3.0;

  static inline std::string player_id;  // "" = none
  static inline bool first_run = false;
  static inline int session_num = 0;
  static inline double total_play_time = 0;         // seconds, all runs
  static inline double first_launch_timestamp = 0;  // seconds since 1970-01-01 UTC
  static inline int first_launch_version_code = 0;
  static inline int last_launch_version_code = 0;  // the previous run's code on a later run
  static inline bool initialized = false;
  static inline double autosave_timeout = 1.0;
  static inline bool autosave_enabled = true;
  static inline bool has_modifications = false;
  static inline double time_since_first_modification = 0;
  static inline std::atomic<int> error_counter{0};  // error reports sent in this run

  // Loads the store from the files (or the mirror), or creates it on the first run; counts
  // the session and saves. May run again later (after Clear) to rebuild everything.
  static void Init();

  // Reads: the map first, then the preferences mirror, then the default.
  static bool HasKey(const std::string& key);  // initialises the store first when needed
  static std::string GetString(const std::string& key, const std::string& default_val = "");
  static int GetInt(const std::string& key, int default_val = 0);
  static double GetDouble(const std::string& key, double default_val = 0);
  // GetString with every backslash + double quote turned back into a double quote.
  static std::string GetJSON(const std::string& key, const std::string& default_val = "");

  // Writes go to the map and the mirror once the map exists; each marks the store changed.
  static void SetString(const std::string& key, const std::string& val);
  static void SetInt(const std::string& key, int val);
  static void SetDouble(const std::string& key, double val);  // in the current culture's form
  // Every double quote of val written as backslash + double quote, then SetString.
  static void SetJSON(const std::string& key, const std::string& val);
  static void DeleteKey(const std::string& key);

  // Deletes the three store files and every preference, and empties the map, on disk before it
  // returns. Writes still queued finish first, so none of them brings old data back afterwards.
  static void Clear();

  // Refreshes the player values in the store and queues a write of the whole store (or of
  // `pairs`, whose player values are then taken over). Returns before the file is written:
  // the main thread copies the pairs, a worker makes the text and writes it.
  // False when `pairs` lacks the player values or the store does not exist yet.
  static bool Save();
  static bool Save(const SavedDataPairs& pairs);
  // The store's pause and quit steps, run by the kit root after every other service's (a
  // paused app may be killed without another frame). Pausing writes unsaved changes; quitting
  // writes the whole store and waits (at most PENDING_SAVES_WAIT_SECONDS) until it is on disk.
  static void OnApplicationPause(bool paused);
  static void OnApplicationQuit();

  static void SetModified();
  // Once per frame: play time and the autosave.
  static void Update();
  static void SetAutosaveTimeout(double seconds) { autosave_timeout = seconds; }
  static void SetAutosaveState(bool enabled) { autosave_enabled = enabled; }

  // Queues a write of the store (empty before Init) under <data folder>/<sub_folder>/, without
  // refreshing the player values or flushing the preferences.
  static void Export(const std::string& sub_folder);
  static SavedDataParserPairs GetSavedData() { return SavedDataFiles::GetSavedData(); }
  static std::optional<SavedDataParserPairs> ReadSavedData(const std::string& path) {
    return SavedDataFiles::ReadSavedData(path);
  }

  // Back to the state before the first Init (no map, default statics); queued writes finish
  // first. For tests that start a "fresh process".
  static void ResetForTests();

  // The map; nullptr before the first Init.
  static const SavedDataPairs* Pairs();
  // A new player id: the current UTC millisecond as three digits and 13 characters of 0-9, A-Z.
  static std::string NewPlayerId();
};

}  // namespace Quorvik
