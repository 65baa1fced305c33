/*
 * Walks parsed scene data and collects handles to the assets it names, so their loaders have run
 * before activation. LoadAll copies the registered loaders and starts the walk; Visit descends
 * through values, and File parses a named JSON file and hands its content back to Visit. Loaders
 * must be registered before LoadAll takes its copies to count for that walk.
 */
#include "engine/scene/scene_preload.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/data/parsed_files.h"
#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace kiln {

namespace {
struct Loaders {
  std::mutex mutex;
  std::map<std::string, ScenePreload::Loader> byExtension;
  std::map<std::string, ScenePreload::Loader> byField;
};
// Allocated on first use and never deleted, so static initialisers in other files can register
// whatever their order.
Loaders& L() {
  static Loaders* l = new Loaders();
  return *l;
}

// "Art/Hero.PNG" gives ".png"; "v1.2/hero" gives "", because its last dot belongs to a folder.
// Registered keys are not lowered, so they must already be lower case.
std::string ExtensionOf(const std::string& path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string e = path.substr(dot);
  for (char& c : e) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return e;
}

struct Walk {
  std::map<std::string, ScenePreload::Loader> loaders;
  std::map<std::string, ScenePreload::Loader> fields;
  std::set<std::string> seen;
  std::vector<std::shared_ptr<void>> held;

  void Visit(const Json& j, int depth) {
    if (depth > 64) return;  // hostile nesting: stop looking, activation reports the data
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      std::string extension = ExtensionOf(s);
      if (extension == ".json") {
        File(s, depth);
        return;
      }
      auto it = loaders.find(extension);
      if (it != loaders.end() && seen.insert(s).second)
        if (auto h = it->second(s)) held.push_back(std::move(h));
      return;
    }
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        // A prefab path is followed whatever its extension; if it ends in ".json", the Visit below
        // reaches File again and `seen` stops it.
        if (it.key() == "prefab" && it.value().is_string()) File(it.value().get<std::string>(), depth);
        Visit(it.value(), depth + 1);
        // Field loaders bypass `seen`, so a path met twice is prepared twice.
        if (auto f = fields.find(it.key()); f != fields.end() && it.value().is_string())
          if (auto h = f->second(it.value().get<std::string>())) held.push_back(std::move(h));
      }
    } else if (j.is_array()) {
      for (const Json& e : j) Visit(e, depth + 1);
    }
  }
  // A JSON file the data names (a prefab, skeleton data): parsed once, kept for its reader at
  // activation, and searched for the assets it names in turn.
  void File(const std::string& path, int depth) {
    // Marked before reading, so files that name each other end the walk instead of looping.
    if (!seen.insert(path).second) return;
    std::string full = path.empty() || path[0] == '/' ? path : JoinPath(Application::dataPath(), path);
    std::string text;
    if (!ReadFile(full, text)) return;  // its reader logs it
    Json j;
    std::string position;
    if (!ParseJsonText(text, j, position)) return;  // and this too
    auto doc = ParsedFiles::Hold(full, std::move(j));
    held.push_back(std::const_pointer_cast<Json>(doc));  // only kept alive, never changed
    Visit(*doc, depth + 1);
  }
};
}  // namespace

bool ScenePreload::Register(const std::string& extension, Loader loader) {
  std::lock_guard lock(L().mutex);
  L().byExtension[extension] = std::move(loader);
  return true;
}

bool ScenePreload::RegisterField(const std::string& field, Loader loader) {
  std::lock_guard lock(L().mutex);
  L().byField[field] = std::move(loader);
  return true;
}

std::vector<std::shared_ptr<void>> ScenePreload::LoadAll(const Json& data) {
  Walk w;
  {
    // Loaders run after the lock is released, so a slow one does not block registration.
    std::lock_guard lock(L().mutex);
    w.loaders = L().byExtension;
    w.fields = L().byField;
  }
  if (w.loaders.empty() && w.fields.empty()) return {};
  w.Visit(data, 0);
  return std::move(w.held);
}

}  // namespace kiln
