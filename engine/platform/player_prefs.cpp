#include "engine/platform/player_prefs.h"

#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace kiln {
namespace {

using Value = std::variant<int, float, std::string>;
using json = nlohmann::json;

struct PrefsState {
  std::mutex mutex;      // guards everything below
  std::mutex saveMutex;  // one save at a time, taken before `mutex`
  std::string path;      // "" = default under Application::preferencesPath()
  bool loaded = false;
  bool dirty = false;
  unsigned long long generation = 0;  // bumped on every change
  std::map<std::string, Value> values;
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

json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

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

// Appends `text` as a JSON string, as the JSON library writes it (no \u escapes above 0x7f, bad
// UTF-8 replaced). ASCII is escaped here in one pass, byte for byte as the library writes it; a
// text with bytes past ASCII goes to the library, which checks the UTF-8 and replaces what is not.
void AppendString(std::string& out, const std::string& text) {
  static const char* hex = "0123456789abcdef";
  const size_t mark = out.size();
  out += '"';
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') continue;
    if (c >= 0x80) {
      out.resize(mark);
      out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
      return;
    }
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
  }
  out.append(text, run, std::string::npos);
  out += '"';
}

// The store file: the JSON library's pretty form (one tab a level, keys in order), written
// straight from the values in one walk, without building a document first. Each of the three
// sections ("floats", "ints", "strings") holds the entries of one value type, each on its own
// line two tabs in, or is {} when there are none.
std::string Serialize(const std::map<std::string, Value>& values) {
  std::string sections[3];  // floats, ints, strings: the file's (sorted) order
  for (const auto& [key, v] : values) {
    std::string& out = sections[std::holds_alternative<float>(v) ? 0 : std::holds_alternative<int>(v) ? 1 : 2];
    out += out.empty() ? "{\n\t\t" : ",\n\t\t";
    AppendString(out, key);
    out += ": ";
    if (auto* i = std::get_if<int>(&v)) out += std::to_string(*i);
    else if (auto* f = std::get_if<float>(&v)) out += FloatToJson(*f).dump();
    else AppendString(out, std::get<std::string>(v));
  }
  for (std::string& section : sections) section += section.empty() ? "{}" : "\n\t}";
  std::string out;
  out.reserve(64 + sections[0].size() + sections[1].size() + sections[2].size());
  out += "{\n\t\"floats\": ";
  out += sections[0];
  out += ",\n\t\"format\": 1,\n\t\"ints\": ";
  out += sections[1];
  out += ",\n\t\"strings\": ";
  out += sections[2];
  out += "\n}\n";
  return out;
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
  std::string path = ResolvedPath(s);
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

bool SaveImpl(bool onlyIfChanged) {
  PrefsState& s = State();
  std::lock_guard saveLock(s.saveMutex);
  std::string path, data;
  unsigned long long generation;
  {
    std::lock_guard lock(s.mutex);
    if (onlyIfChanged && (!s.loaded || !s.dirty)) return true;
  }
  EnsurePath(s);
  std::vector<std::pair<LogType, std::string>> messages;
  {
    std::lock_guard lock(s.mutex);
    LoadLocked(s, messages);
    path = ResolvedPath(s);
    data = Serialize(s.values);
    generation = s.generation;
  }
  Flush(messages);
  if (!WriteFileAtomic(path, data, false)) {
    Debug::LogError("PlayerPrefs: cannot write " + path + "; values kept in memory");
    return false;
  }
  // The backup is a second name of the file just written: no second copy to force to disk.
  // Every save puts a new file in place by renaming it over the old one, so the backup's bytes
  // are never written again and survive a damaged or replaced file. Where the file system
  // takes no links the bytes are copied. One folder flush covers both renames.
  bool backedUp = LinkFileAtomic(path, path + ".bak") || WriteFileAtomic(path + ".bak", data, false);
  SyncFolder(ParentPath(path));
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
      s.dirty = true;
      ++s.generation;
    }
    return 0;
  });
}

void PlayerPrefs::DeleteAll() {
  WithValues([&](PrefsState& s) {
    s.values.clear();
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

bool PlayerPrefs::Save() { return SaveImpl(false); }
bool PlayerPrefs::SaveIfChanged() { return SaveImpl(true); }

void PlayerPrefs::SetStorePath(const std::string& path) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  s.path = path;
  s.loaded = false;
  s.dirty = false;
  s.values.clear();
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
