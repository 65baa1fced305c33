#include "engine/platform/player_prefs.h"

#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs_text.h"
#include "engine/platform/started_write.h"

namespace kiln {
namespace {

using Value = PrefValue;
using json = nlohmann::json;

struct PrefsState {
  std::mutex mutex;      // guards everything below
  std::mutex saveMutex;  // one save at a time, taken before `mutex`
  std::string path;      // "" = default under Application::preferencesPath()
  bool loaded = false;
  bool dirty = false;
  unsigned long long generation = 0;  // bumped on every change
  std::map<std::string, Value> values;
  PlayerPrefsText text;  // the file text of `values`, told of every change
};

PrefsState& State() {
  static PrefsState* state = new PrefsState;
  return *state;
}

// Fills in the default file when none is set. Called before taking the lock, because finding
// the data folder may create it and log.
void EnsurePath(PrefsState& s) {
  {
    std::lock_guard lock(s.mutex);
    if (!s.path.empty()) return;
  }
  std::string path = JoinPath(Application::preferencesPath(), "player_prefs.json");
  std::lock_guard lock(s.mutex);
  if (s.path.empty()) s.path = path;
}

const std::string& ResolvedPath(PrefsState& s) { return s.path; }

bool FloatFromJson(const json& j, float& out) {
  if (j.is_number()) {
    out = static_cast<float>(j.get<double>());
    return true;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN") out = NAN;
    else if (s == "Infinity") out = INFINITY;
    else if (s == "-Infinity") out = -INFINITY;
    else return false;
    return true;
  }
  return false;
}

// Parses a store file. False if it is not a store at all; entries of the wrong type are skipped.
bool Parse(const std::string& text, std::map<std::string, Value>& out, int& skipped) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  out.clear();
  skipped = 0;
  auto section = [&](const char* name) -> const json* {
    auto it = root.find(name);
    if (it == root.end()) return nullptr;
    if (!it->is_object()) { ++skipped; return nullptr; }
    return &*it;
  };
  if (const json* ints = section("ints")) {
    for (auto it = ints->begin(); it != ints->end(); ++it) {
      const json& v = it.value();
      if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
        out[it.key()] = static_cast<int>(v.get<long long>());
      else ++skipped;
    }
  }
  if (const json* floats = section("floats")) {
    for (auto it = floats->begin(); it != floats->end(); ++it) {
      float f;
      if (FloatFromJson(it.value(), f)) out[it.key()] = f;
      else ++skipped;
    }
  }
  if (const json* strings = section("strings")) {
    for (auto it = strings->begin(); it != strings->end(); ++it) {
      if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
      else ++skipped;
    }
  }
  return true;
}

// Reads the file (or its backup when the file is damaged) into memory. Messages are returned,
// not logged, because the caller holds the lock and a log hook might use the store.
void LoadLocked(PrefsState& s, std::vector<std::pair<LogType, std::string>>& messages) {
  if (s.loaded) return;
  s.loaded = true;
  s.dirty = false;
  s.values.clear();
  s.text.Forget();
  std::string path = ResolvedPath(s);
  for (const std::string& file : {path, path + ".bak"})
    for (const std::string& name : RemoveStaleScratchFiles(file))
      messages.push_back({LogType::Log, "PlayerPrefs: removed " + name + ", left by an interrupted write"});
  std::string text;
  if (!ReadFile(path, text)) {
    if (FileExists(path)) messages.push_back({LogType::Error, "PlayerPrefs: cannot read " + path + "; starting empty"});
    return;  // no file yet: a first run
  }
  int skipped = 0;
  if (Parse(text, s.values, skipped)) {
    if (skipped > 0)
      messages.push_back({LogType::Warning, "PlayerPrefs: skipped " + std::to_string(skipped) +
                                                " malformed entries in " + path});
    return;
  }
  std::string backup;
  if (ReadFile(path + ".bak", backup) && Parse(backup, s.values, skipped)) {
    messages.push_back({LogType::Error, "PlayerPrefs: " + path + " is damaged; restored the last good copy"});
    s.dirty = true;  // the next save repairs the file
    return;
  }
  s.values.clear();
  messages.push_back({LogType::Error, "PlayerPrefs: " + path + " is damaged and has no good copy; starting empty"});
}

void Flush(const std::vector<std::pair<LogType, std::string>>& messages) {
  for (const auto& [type, text] : messages) Debug::Write(type, text);
}

// Runs `f` on the loaded values under the lock, then logs what loading had to say.
template <class F>
auto WithValues(F&& f) {
  PrefsState& s = State();
  EnsurePath(s);
  std::vector<std::pair<LogType, std::string>> messages;
  struct FlushAtEnd {
    std::vector<std::pair<LogType, std::string>>& m;
    ~FlushAtEnd() { Flush(m); }
  } flushAtEnd{messages};
  std::lock_guard lock(s.mutex);
  LoadLocked(s, messages);
  return f(s);
}

void Put(const std::string& key, Value v) {
  WithValues([&](PrefsState& s) {
    s.values[key] = std::move(v);
    s.text.Changed(key);
    s.dirty = true;
    ++s.generation;
    return 0;
  });
}

template <class T>
T Get(const std::string& key, const T& def) {
  return WithValues([&](PrefsState& s) -> T {
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  });
}

// Writes the store: serialized under the lock, written to a scratch file beside the store file
// and set on its way to the disk; `meanwhile` (when given) runs while the bytes travel; then
// the scratch file is waited for and renamed over the store file.
bool SaveImpl(bool onlyIfChanged, const std::function<void()>* meanwhile) {
  PrefsState& s = State();
  std::lock_guard saveLock(s.saveMutex);
  std::string path, data;
  unsigned long long generation;
  bool clean;
  {
    std::lock_guard lock(s.mutex);
    clean = onlyIfChanged && (!s.loaded || !s.dirty);
  }
  if (clean) {
    if (meanwhile) (*meanwhile)();
    return true;
  }
  EnsurePath(s);
  std::vector<std::pair<LogType, std::string>> messages;
  {
    std::lock_guard lock(s.mutex);
    LoadLocked(s, messages);
    path = ResolvedPath(s);
    s.text.Write(s.values, data);
    generation = s.generation;
  }
  Flush(messages);
  // One save at a time (saveMutex), so one scratch name per process is enough.
  const std::string dir = ParentPath(path);
  const std::string scratch = path + ".tmp." + std::to_string(::getpid()) + ".save";
  StartedWrite write;
  bool started = (dir.empty() || EnsureDirectory(dir)) && write.Start(scratch, {data});
  if (meanwhile) (*meanwhile)();
  if (!write.Finish() || !started || ::rename(scratch.c_str(), path.c_str()) != 0) {
    ::unlink(scratch.c_str());
    Debug::LogError("PlayerPrefs: cannot write " + path + "; values kept in memory");
    return false;
  }
  // The backup is a second name of the file just written: no second copy to force to disk.
  // Every save puts a new file in place by renaming it over the old one, so the backup's bytes
  // are never written again and survive a damaged or replaced file. Where the file system
  // takes no links the bytes are copied. One folder flush covers both renames.
  bool backedUp = LinkFileAtomic(path, path + ".bak") || WriteFileAtomic(path + ".bak", data, false);
  SyncFolder(dir);
  if (!backedUp) Debug::LogWarning("PlayerPrefs: cannot write the backup " + path + ".bak");
  std::lock_guard lock(s.mutex);
  if (s.path == path && s.generation == generation) s.dirty = false;
  return true;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  return WithValues([&](PrefsState& s) { return s.values.count(key) > 0; });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  WithValues([&](PrefsState& s) {
    if (s.values.erase(key)) {
      s.text.Changed(key);
      s.dirty = true;
      ++s.generation;
    }
    return 0;
  });
}

void PlayerPrefs::DeleteAll() {
  WithValues([&](PrefsState& s) {
    s.values.clear();
    s.text.Forget();
    s.dirty = true;
    ++s.generation;
    return 0;
  });
}

std::vector<std::string> PlayerPrefs::GetAllKeys() {
  return WithValues([&](PrefsState& s) {
    std::vector<std::string> keys;
    for (const auto& kv : s.values) keys.push_back(kv.first);  // std::map keeps them sorted
    return keys;
  });
}

bool PlayerPrefs::Save() { return SaveImpl(false, nullptr); }
bool PlayerPrefs::Save(const std::function<void()>& meanwhile) { return SaveImpl(false, &meanwhile); }
bool PlayerPrefs::SaveIfChanged() { return SaveImpl(true, nullptr); }

void PlayerPrefs::SetStorePath(const std::string& path) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  s.path = path;
  s.loaded = false;
  s.dirty = false;
  s.values.clear();
  s.text.Forget();
  ++s.generation;
}

std::string PlayerPrefs::storePath() {
  PrefsState& s = State();
  EnsurePath(s);
  std::lock_guard lock(s.mutex);
  return ResolvedPath(s);
}

void PlayerPrefs::Reload() {
  PrefsState& s = State();
  {
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    ++s.generation;
  }
  WithValues([](PrefsState&) { return 0; });
}

}  // namespace kiln
