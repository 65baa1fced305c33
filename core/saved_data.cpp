#include "core/saved_data.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "core/analytics_event_sink.h"
#include "core/kit_service.h"
#include "core/math_utils.h"
#include "core/system_utils.h"
#include "core/time_utils.h"
#include "engine/platform/application.h"
#include "engine/platform/culture.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs.h"
#include "engine/routine/time.h"

namespace Quorvik {
namespace {

std::unique_ptr<SavedDataPairs> pairs;  // the store; created by Init
int generation = 0;                      // of the newest save made (see ReconcileWithMirror)
// A preference read as text; none when the key is missing or holds no text.
std::optional<std::string> Preference(const std::string& key) {
  static const std::string absent = "\x01\x02" "absent" "\x02\x01";
  if (!kiln::PlayerPrefs::HasKey(key)) return std::nullopt;
  std::string value = kiln::PlayerPrefs::GetString(key, absent);
  if (value == absent) return std::nullopt;
  return value;
}

std::optional<std::string> Lookup(const std::string& key) {
  if (pairs) {
    if (const std::string* value = pairs->Find(key)) return *value;
  }
  return Preference(key);
}

// A whole decimal integer (surrounding spaces and a sign allowed) that fits 32 bits.
bool ParseInt(const std::string& text, int& out) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b < e && text[b] == '+') ++b;
  if (b == e) return false;
  auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, out);
  return ec == std::errc() && end == text.data() + e;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void SendRecovered(const std::string& cause) {
  AnalyticsEventSink::Current()->LogEvent("saved_data_recovered", {{"error_cause", cause}});
}

bool IsPreferenceOnly(const std::string& key) {
  return key == SavedData::PREF_DATA_PATH || key == SavedData::PREF_HAS_BACKUP || key == SavedData::PREF_CLEARING;
}

// The temporary file first (a cut write may have left it torn) and the main file last, so that
// whatever a kill in between leaves is read without a damaged file.
void RemoveStoreFiles(const std::string& folder) {
  for (const char* name : {SavedData::SAVED_DATA_FILE_TEMP, SavedData::SAVED_DATA_FILE_BACKUP, SavedData::SAVED_DATA_FILE}) {
    std::string path = kiln::JoinPath(folder, name);
    if (kiln::FileExists(path) && std::remove(path.c_str()) == 0) kiln::Debug::Log(std::string("Data cleared from ") + name);
  }
  SavedDataFiles::SyncFolder(folder);
}

int GenerationOf(const std::optional<std::string>& text) {
  int value = -1;
  if (!text || !ParseInt(*text, value) || value < 0) return -1;
  return value;
}

// The file and the mirror after a run that may have ended at any moment. Each save counts one
// generation up and puts it into the map and the mirror before the text is made, so a mirror
// on disk whose generation is at least the file's was flushed after that save was made: it
// holds everything the file does and what changed since, deletes included, and it wins. A
// mirror of an older generation was flushed before the file's save: the file wins, and the
// mirror's keys the file lacks are deletes the mirror never saw on disk.
void ReconcileWithMirror(int file_generation) {
  const int mirror_generation = GenerationOf(Preference(SavedData::GENERATION_KEY));
  std::vector<std::string> mirror_keys;
  for (const std::string& key : kiln::PlayerPrefs::GetAllKeys())
    if (!IsPreferenceOnly(key)) mirror_keys.push_back(key);
  const bool legacy = file_generation < 0 && mirror_generation < 0;  // written before generations
  if (pairs->empty() || legacy) {
    // The file is lost (or knows no generation): what only the mirror holds comes back.
    for (const std::string& key : mirror_keys) {
      if (pairs->Contains(key)) continue;
      if (std::optional<std::string> value = Preference(key)) pairs->Set(key, *value);
    }
    return;
  }
  if (mirror_generation >= file_generation) {
    int changed = 0;
    std::vector<std::string> deleted;
    for (const auto& [key, value] : *pairs)
      if (!kiln::PlayerPrefs::HasKey(key)) deleted.push_back(key);
    for (const std::string& key : deleted) changed += pairs->Erase(key);
    for (const std::string& key : mirror_keys) {
      std::optional<std::string> value = Preference(key);
      if (!value) continue;
      const std::string* held = pairs->Find(key);
      if (held && *held == *value) continue;
      pairs->Set(key, *value);
      ++changed;
    }
    if (changed)
      kiln::Debug::Log("SavedData::Init: " + std::to_string(changed) +
                       " keys taken from the preferences mirror, which is newer than the file");
    return;
  }
  // The file is newer: the mirror follows it, so that reads falling back to the mirror never
  // find a deleted key or an older value.
  for (const std::string& key : mirror_keys)
    if (!pairs->Contains(key)) kiln::PlayerPrefs::DeleteKey(key);
  for (const auto& [key, value] : *pairs)
    if (Preference(key) != value) kiln::PlayerPrefs::SetString(key, value);
}

double UtcSecondsNow() {
  return std::chrono::duration<double>(kiln::Time::Now().time_since_epoch()).count();
}

void FirstRun(const std::string& current_folder) {
  SavedData::first_run = true;
  SavedData::first_launch_timestamp = UtcSecondsNow();
  SavedData::first_launch_version_code = SavedData::last_launch_version_code =
      SystemUtils::ConvertVersionStringToCode(kiln::Application::version());
  kiln::Debug::Log("SavedData doesn't exist, creating new.");
  SavedData::player_id = SavedData::NewPlayerId();
  kiln::PlayerPrefs::SetString(SavedData::PREF_DATA_PATH, current_folder);
}

void LaterRun(bool any_file, const std::string& has_backup, int file_generation) {
  SavedData::first_run = false;
  if (pairs->empty()) {
    SendRecovered(any_file ? "file_parse_failed" : "file_does_not_exist");
    ReconcileWithMirror(file_generation);
  } else if (has_backup == "0") {
    // A store written before the mirror existed: the mirror gets every pair now.
    for (const auto& [key, value] : *pairs) kiln::PlayerPrefs::SetString(key, value);
  } else {
    ReconcileWithMirror(file_generation);
  }
  SavedData::player_id = SavedData::GetString("player_id", "");
  if (SavedData::player_id.empty()) {
    SavedData::player_id = SavedData::NewPlayerId();
    kiln::Debug::LogWarning("SavedData::Init: no player id stored; drew the new id " + SavedData::player_id);
  }
  SavedData::session_num = SavedData::GetInt("session_num", 0) + 1;
  SavedData::total_play_time = SavedData::GetInt("total_play_time", 0);
  SavedData::first_launch_timestamp = SavedData::GetDouble("first_launch_timestamp", 0);
  SavedData::first_launch_version_code = SavedData::GetInt("first_launch_version_code", 0);
  SavedData::last_launch_version_code = SavedData::GetInt("last_launch_version_code", 0);
}

// The player values of a given map; false when one is missing or is not a number.
bool TakeSaveParameters(const SavedDataPairs& given) {
  const std::string* id = given.Find("player_id");
  const std::string* session = given.Find("session_num");
  const std::string* play_time = given.Find("total_play_time");
  const std::string* timestamp = given.Find("first_launch_timestamp");
  const std::string* first_code = given.Find("first_launch_version_code");
  int session_value = 0, play_time_value = 0, first_code_value = 0;
  double timestamp_value = 0;
  std::string error;
  if (!id || !session || !play_time || !timestamp || !first_code || !ParseInt(*session, session_value) ||
      !ParseInt(*play_time, play_time_value) || !ParseInt(*first_code, first_code_value) ||
      !MathUtils::TryParse(*timestamp, kiln::Culture::Current(), timestamp_value, error)) {
    kiln::Debug::LogError("Failed parsing save parameters");
    return false;
  }
  SavedData::player_id = *id;
  SavedData::session_num = session_value;
  SavedData::total_play_time = play_time_value;
  SavedData::first_launch_timestamp = timestamp_value;
  SavedData::first_launch_version_code = first_code_value;
  return true;
}

void StoreSaveParameters() {
  SavedData::SetString("player_id", SavedData::player_id);
  SavedData::SetInt("session_num", SavedData::session_num);
  SavedData::SetInt("total_play_time", static_cast<int>(std::nearbyint(SavedData::total_play_time)));  // halves to even
  SavedData::SetDouble("first_launch_timestamp", SavedData::first_launch_timestamp);
  SavedData::SetInt("first_launch_version_code", SavedData::first_launch_version_code);
}

bool SaveMap(const SavedDataPairs* given) {
  if (!given && !pairs) {
    kiln::Debug::LogError("SavedData::Save: the store is not initialised; nothing written");
    return false;
  }
  if (given && !TakeSaveParameters(*given)) {
    kiln::Debug::LogError("Failed saving data.");
    return false;
  }
  StoreSaveParameters();
  SavedData::SetInt(SavedData::GENERATION_KEY, ++generation);
  if (given) {
    // A map given once: a flat copy of its pairs, made into the text by the writer.
    SavedDataPairs with_generation;
    for (const auto& [key, value] : given->entries()) with_generation.Set(key, value);
    with_generation.Set(SavedData::GENERATION_KEY, std::to_string(generation));
    SavedDataFiles::SaveSnapshotToFile(with_generation.entries(), "", true);
  } else {
    // The store's text pieces: those of unchanged pairs are shared, the few changed ones are
    // made again here; the writer joins them.
    SavedDataFiles::SaveSnapshotToFile(pairs->TextPieces(), "", true);
  }
  SavedData::has_modifications = false;
  return true;
}

}  // namespace

void SavedData::Init() {
  // A write still queued from before must land before the files are read again.
  SavedDataFiles::WaitForPendingSaves(PENDING_SAVES_WAIT_SECONDS);
  pairs = std::make_unique<SavedDataPairs>();
  player_id.clear();
  has_modifications = false;
  session_num = 1;
  total_play_time = 0;
  first_launch_timestamp = 0;
  first_launch_version_code = last_launch_version_code = 0;
  error_counter = 0;

  SavedDataFiles::UsePackedReportServer();
  const std::string current_folder = kiln::Application::persistentDataPath();
  std::string folder = current_folder;
  std::string previous_folder = kiln::PlayerPrefs::GetString(PREF_DATA_PATH, current_folder);
  if (previous_folder != current_folder) {
    // The platform moved the data folder: read the store where it was, write it here.
    SendRecovered("data_path_changed");
    folder = previous_folder;
    kiln::PlayerPrefs::SetString(PREF_DATA_PATH, current_folder);
  }

  if (kiln::PlayerPrefs::GetString(PREF_CLEARING, "") == "1") {
    kiln::Debug::LogWarning("SavedData::Init: a Clear was cut short; finishing it");
    RemoveStoreFiles(current_folder);
    kiln::PlayerPrefs::DeleteKey(PREF_CLEARING);
    kiln::PlayerPrefs::Save();
  }

  SavedDataFiles::RemoveScratchFiles(current_folder);
  bool any_file = SavedDataFiles::AnyStoreFileExists(folder);
  if (any_file) {
    SavedDataPairs read = SavedDataFiles::GetSavedData(folder).ToDictionary();
    for (const auto& [key, value] : read) pairs->Set(key, value);
  }
  const std::string* stored_generation = pairs->Find(GENERATION_KEY);
  const int file_generation = stored_generation ? GenerationOf(*stored_generation) : -1;

  std::string has_backup = kiln::PlayerPrefs::GetString(PREF_HAS_BACKUP, "0");
  generation = 0;
  if (pairs->empty() && has_backup == "0") {
    FirstRun(current_folder);
  } else {
    LaterRun(any_file, has_backup, file_generation);
    generation = std::max({0, file_generation, GenerationOf(Preference(GENERATION_KEY))});
  }

  SetInt("last_launch_version_code", SystemUtils::ConvertVersionStringToCode(kiln::Application::version()));
  Save();
  kiln::PlayerPrefs::SetString(PREF_HAS_BACKUP, "1");
  initialized = true;
}

bool SavedData::HasKey(const std::string& key) {
  if (!initialized) Init();
  return (pairs && pairs->Contains(key)) || kiln::PlayerPrefs::HasKey(key);
}

std::string SavedData::GetString(const std::string& key, const std::string& default_val) {
  return Lookup(key).value_or(default_val);
}

int SavedData::GetInt(const std::string& key, int default_val) {
  std::optional<std::string> text = Lookup(key);
  if (!text) return default_val;
  int value = 0;
  if (ParseInt(*text, value)) return value;
  kiln::Debug::LogWarning("SavedData::GetInt: \"" + key + "\" holds \"" + *text + "\", not an integer; using " +
                          std::to_string(default_val));
  return default_val;
}

double SavedData::GetDouble(const std::string& key, double default_val) {
  std::optional<std::string> text = Lookup(key);
  return text ? MathUtils::ParseDouble(*text, default_val) : default_val;
}

std::string SavedData::GetJSON(const std::string& key, const std::string& default_val) {
  std::string text = GetString(key, default_val);
  ReplaceAll(text, "\\\"", "\"");
  return text;
}

void SavedData::SetString(const std::string& key, const std::string& val) {
  if (pairs) {
    pairs->Set(key, val);
    kiln::PlayerPrefs::SetString(key, val);
  }
  SetModified();
}

void SavedData::SetInt(const std::string& key, int val) { SetString(key, std::to_string(val)); }

void SavedData::SetDouble(const std::string& key, double val) { SetString(key, MathUtils::FormatDouble(val)); }

void SavedData::SetJSON(const std::string& key, const std::string& val) {
  std::string escaped = val;
  ReplaceAll(escaped, "\"", "\\\"");
  SetString(key, escaped);
}

void SavedData::DeleteKey(const std::string& key) {
  if (pairs) {
    pairs->Erase(key);
    kiln::PlayerPrefs::DeleteKey(key);
  }
  SetModified();
}

// Durable in three steps, so a kill at any moment leaves either the whole store or none: the
// emptied preferences go to disk with a mark "clearing", the files go, the mark goes. A start
// that finds the mark finishes the Clear first.
void SavedData::Clear() {
  SavedDataFiles::WaitForPendingSaves(PENDING_SAVES_WAIT_SECONDS);
  kiln::PlayerPrefs::DeleteAll();
  kiln::PlayerPrefs::SetString(PREF_CLEARING, "1");
  kiln::PlayerPrefs::Save();
  RemoveStoreFiles(kiln::Application::persistentDataPath());
  kiln::PlayerPrefs::DeleteKey(PREF_CLEARING);
  kiln::PlayerPrefs::Save();
  if (pairs) pairs->Clear();
  generation = 0;
}

bool SavedData::Save() { return SaveMap(nullptr); }

bool SavedData::Save(const SavedDataPairs& given) { return SaveMap(&given); }

void SavedData::OnApplicationPause(bool paused) {
  if (paused && has_modifications && pairs) Save();
}

void SavedData::OnApplicationQuit() {
  Save();
  if (!SavedDataFiles::WaitForPendingSaves(PENDING_SAVES_WAIT_SECONDS))
    kiln::Debug::LogError("SavedData::OnApplicationQuit: the last save did not finish in time");
}

void SavedData::SetModified() {
  if (has_modifications) return;
  has_modifications = true;
  time_since_first_modification = 0;
}

void SavedData::Update() {
  double dt = TimeUtils::capped_unscaled_delta_time();
  total_play_time += dt;
  if (!has_modifications) return;
  time_since_first_modification += dt;
  // Before Init there is no store to write; the changes made then were not kept anyway.
  if (autosave_enabled && pairs && autosave_timeout <= time_since_first_modification) Save();
}

void SavedData::Export(const std::string& sub_folder) {
  SavedDataFiles::SaveSnapshotToFile(pairs ? pairs->entries() : std::vector<SavedDataPairs::Pair>{}, sub_folder, false);
}

void SavedData::ResetForTests() {
  SavedDataFiles::WaitForPendingSaves(PENDING_SAVES_WAIT_SECONDS);
  pairs.reset();
  generation = 0;
  player_id.clear();
  first_run = false;
  session_num = 0;
  total_play_time = first_launch_timestamp = 0;
  first_launch_version_code = last_launch_version_code = 0;
  initialized = false;
  autosave_timeout = 1.0;
  autosave_enabled = true;
  has_modifications = false;
  time_since_first_modification = 0;
  error_counter = 0;
}

const SavedDataPairs* SavedData::Pairs() { return pairs.get(); }

std::string SavedData::NewPlayerId() {
  static std::mt19937 random{std::random_device{}()};
  auto now = kiln::Time::Now();
  int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::string id = {static_cast<char>('0' + ms / 100), static_cast<char>('0' + ms / 10 % 10), static_cast<char>('0' + ms % 10)};
  std::uniform_int_distribution<int> draw(48, 83);
  for (int i = 0; i < 13; ++i) {
    int c = draw(random);
    id += static_cast<char>(c > 57 ? c + 7 : c);
  }
  return id;
}

}  // namespace Quorvik

QUORVIK_KIT_SERVICE(SavedData, {.name = "SavedData",
                                .order = 100,
                                .init = [] { Quorvik::SavedData::Init(); },
                                .update = [] { Quorvik::SavedData::Update(); },
                                .pause = [](bool paused) { Quorvik::SavedData::OnApplicationPause(paused); },
                                .quit = [] { Quorvik::SavedData::OnApplicationQuit(); },
                                .reset = [] { Quorvik::SavedData::ResetForTests(); }})
