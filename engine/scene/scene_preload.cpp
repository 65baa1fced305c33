#include "engine/scene/scene_preload.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace kiln {

namespace {
struct Loaders {
  std::mutex mutex;
  std::map<std::string, ScenePreload::Loader> byExtension;
};
Loaders& L() {
  static Loaders* l = new Loaders();
  return *l;
}

std::string ExtensionOf(const std::string& path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string e = path.substr(dot);
  for (char& c : e) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return e;
}

struct Walk {
  std::map<std::string, ScenePreload::Loader> loaders;
  std::set<std::string> seen;
  std::vector<std::shared_ptr<void>> held;

  void Visit(const Json& j, int depth) {
    if (depth > 64) return;  // hostile nesting: stop looking, activation reports the data
    if (j.is_string()) {
      const std::string& s = j.get_ref<const std::string&>();
      auto it = loaders.find(ExtensionOf(s));
      if (it != loaders.end() && seen.insert(s).second)
        if (auto h = it->second(s)) held.push_back(std::move(h));
      return;
    }
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "prefab" && it.value().is_string()) Prefab(it.value().get<std::string>(), depth);
        Visit(it.value(), depth + 1);
      }
    } else if (j.is_array()) {
      for (const Json& e : j) Visit(e, depth + 1);
    }
  }
  void Prefab(const std::string& path, int depth) {
    if (!seen.insert(path).second) return;
    std::string text;
    if (!ReadFile(JoinPath(Application::dataPath(), path), text)) return;  // activation logs it
    Json j;
    std::string position;
    if (ParseJsonText(text, j, position)) Visit(j, depth + 1);
  }
};
}  // namespace

bool ScenePreload::Register(const std::string& extension, Loader loader) {
  std::lock_guard lock(L().mutex);
  L().byExtension[extension] = std::move(loader);
  return true;
}

std::vector<std::shared_ptr<void>> ScenePreload::LoadAll(const Json& data) {
  Walk w;
  {
    std::lock_guard lock(L().mutex);
    w.loaders = L().byExtension;
  }
  if (w.loaders.empty()) return {};
  w.Visit(data, 0);
  return std::move(w.held);
}

}  // namespace kiln
