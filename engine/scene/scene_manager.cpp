/*
 * Queues scene loads by their index in a build list and carries them out step by step. LoadScene
 * and LoadSceneAsync only append to the queue, and ProcessLoads works on its front entry: a plain
 * load is read and built in one call, while an asynchronous one goes through a worker read, a
 * parsed state and activation. Both end in LoadSceneFromJson, as does LoadSceneNow, which skips
 * the queue. The flag loadsQueued_ is raised when a load is queued and lowered by Reset or when
 * ProcessLoads finds the queue empty.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <map>

#include "engine/core/world.h"
#include "engine/data/record.h"
#include "engine/routine/time.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/tasks.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_preload.h"

namespace kiln {

// What the loading worker hands back: the parsed scene and its decoded assets.
struct ReadScene {
  // Stays false when the file cannot be read. ProcessLoads uses an empty ReadScene for a faulted
  // task as well, so both are reported as not found.
  bool found = false;
  Json data;
  bool valid = false;    // the text is JSON
  std::string position;  // where the text stops being JSON
  // A shared_ptr<void> remembers how to free what it was made from, so assets of different types
  // can share one list.
  std::vector<std::shared_ptr<void>> assets;
};

// An asynchronous load is not started while `read` is null and `parsed` is false, is with the
// worker while `read` is set, and waits for activation once `parsed` is true. A plain load uses
// none of these.
struct PendingLoad {
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
  // The worker's result is shared, not returned by value: a task hands its value back as a copy,
  // and a deep copy of a large scene's data would cost the frame what the worker saved.
  std::shared_ptr<Task<std::shared_ptr<ReadScene>>> read;
  bool readFailed = false;
  Json data;
  std::vector<std::shared_ptr<void>> assets;  // held decoded until activation
  bool parsed = false;
};

struct SceneLoads {
  static void NoteQueued() { SceneManager::loadsQueued_ = true; }
  std::vector<std::string> build;
  std::vector<PendingLoad> pending;
  std::map<int, std::function<void(Scene*, LoadSceneMode)>> listeners;
  int nextListener = 1;
  int failedLoads = 0;

  // Made at first use and never freed, so it can still be reached while other statics are torn
  // down.
  static SceneLoads& Get() {
    static SceneLoads* s = new SceneLoads();
    return *s;
  }
  static void SetProgress(AsyncOperation& op, float p) { op.progress_ = p; }
  // Progress and done are set before the callback runs, so that it sees a finished operation.
  static void Finish(AsyncOperation& op) {
    op.progress_ = 1.0f;
    op.done_ = true;
    if (op.completed) op.completed(op);
  }
};

// Drops the folders and the last extension only: "scenes/level.1.json" gives "level.1".
static std::string NameOfPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

void SceneManager::SetBuildList(std::vector<std::string> paths) { SceneLoads::Get().build = std::move(paths); }

// A file that is missing, is not JSON or has the wrong shape leaves the former list in place. A
// bad entry does not fail the call: it keeps its position, as an empty string if it is not text.
bool SceneManager::LoadBuildList(const std::string& path) {
  std::string text;
  if (!ReadFile(JoinPath(Application::dataPath(), path), text)) {
    Debug::LogError("SceneManager: build list \"" + path + "\" not found");
    return false;
  }
  Json j;
  std::string position;
  if (!ParseJsonText(text, j, position)) {
    Debug::LogError("SceneManager: build list \"" + path + "\" is not valid JSON (" + position + ")");
    return false;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    Debug::LogError("SceneManager: build list \"" + path + "\" must be {\"scenes\": [paths]}");
    return false;
  }
  // Every entry keeps its index; one that is no text or names no file is reported now, not
  // when the game first goes there.
  std::vector<std::string> paths;
  const Json& scenes = j["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    const Json& s = scenes[i];
    std::string entry = s.is_string() ? s.get<std::string>() : std::string();
    std::string what = "SceneManager: build list \"" + path + "\" scene " + std::to_string(i);
    if (!s.is_string()) Debug::LogError(what + " is not a path");
    else if (!IsRegularFile(JoinPath(Application::dataPath(), entry)))
      Debug::LogError(what + " \"" + entry + "\" does not exist");
    paths.push_back(std::move(entry));
  }
  SetBuildList(std::move(paths));
  return true;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(SceneLoads::Get().build.size()); }

// An empty string means there is no such scene, be it for an index out of range or for an entry
// that was not text.
std::string SceneManager::GetScenePathByBuildIndex(int index) {
  auto& b = SceneLoads::Get().build;
  return index >= 0 && index < static_cast<int>(b.size()) ? b[index] : std::string();
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
  std::string p = GetScenePathByBuildIndex(index);
  return p.empty() ? p : NameOfPath(p);
}

// Takes a bare scene name or the whole path as listed. When two scenes share a name the first in
// the list is found. Enqueue refuses the -1 given for an unknown name.
int SceneManager::GetBuildIndexByName(const std::string& name) {
  auto& b = SceneLoads::Get().build;
  for (size_t i = 0; i < b.size(); ++i)
    if (NameOfPath(b[i]) == name || b[i] == name) return static_cast<int>(i);
  return -1;
}

Scene* SceneManager::GetActiveScene() { return World::ActiveScene(); }

bool SceneManager::SetActiveScene(Scene* s) {
  if (!s || !s->isLoaded()) return false;
  World::SetActiveScene(s);
  return true;
}

int SceneManager::sceneCount() {
  int n = 0;
  for (Scene* s : World::Scenes())
    if (s != World::DontDestroyScene()) ++n;
  return n;
}

// Skips the same scene that sceneCount leaves out, so the valid indices run from 0 to sceneCount()
// - 1; others give null.
Scene* SceneManager::GetSceneAt(int i) {
  int n = 0;
  for (Scene* s : World::Scenes()) {
    if (s == World::DontDestroyScene()) continue;
    if (n++ == i) return s;
  }
  return nullptr;
}

// Checks the index at once, so the caller learns of an unknown scene from the return value; the
// file itself is first opened in ProcessLoads. `what` serves only the log line.
static bool Enqueue(int index, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op, const std::string& what) {
  if (index < 0 || index >= SceneManager::sceneCountInBuildSettings()) {
    Debug::LogError("SceneManager: scene " + what + " is not in the build list; the current scene stays");
    ++SceneLoads::Get().failedLoads;
    return false;
  }
  PendingLoad p;
  p.buildIndex = index;
  p.mode = mode;
  p.op = std::move(op);
  SceneLoads::Get().pending.push_back(std::move(p));
  SceneLoads::NoteQueued();
  return true;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  return Enqueue(GetBuildIndexByName(name), mode, nullptr, "\"" + name + "\"");
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  return Enqueue(buildIndex, mode, nullptr, std::to_string(buildIndex));
}

// Null means the scene is not in the build list. The operation is otherwise shared between the
// caller and the queue.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  return Enqueue(GetBuildIndexByName(name), mode, op, "\"" + name + "\"") ? op : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  return Enqueue(buildIndex, mode, op, std::to_string(buildIndex)) ? op : nullptr;
}

// Builds a scene from parsed data, replacing the loaded ones in Single mode and joining them
// otherwise. The steps between BeginCreation and EndCreation depend on their order.
Scene* SceneManager::LoadSceneFromJson(const Json& data, const std::string& name, int buildIndex, LoadSceneMode mode) {
  // Listed before the new scene is created, so that the new one is not unloaded with them.
  std::vector<Scene*> old;
  if (mode == LoadSceneMode::Single)
    for (Scene* s : World::Scenes())
      if (s != World::DontDestroyScene()) old.push_back(s);
  Scene* scene = World::CreateScene(name);
  scene->name = name;
  scene->path = GetScenePathByBuildIndex(buildIndex);
  scene->buildIndex = buildIndex;
  World::BeginCreation(scene);
  SceneFile::Instantiate(data, scene->path.empty() ? name : scene->path);
  // The old scenes go before the new one wakes, as a scene change does.
  for (Scene* s : old) World::UnloadScene(s);
  if (mode == LoadSceneMode::Single) World::SetActiveScene(scene);
  World::EndCreation();
  // A copy is walked, so a listener may add or remove listeners. One removed during the walk is
  // still called this time, and one added is first called at the next load.
  auto listeners = SceneLoads::Get().listeners;
  for (auto& [id, f] : listeners) {
    try {
      f(scene, mode);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("sceneLoaded listener threw: ") + e.what());
    }
  }
  return scene;
}

// Loads within the call, ahead of anything queued; queued loads stay pending. An index without a
// path or an unreadable file counts as a failed load and leaves the present scenes alone.
Scene* SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
  std::string path = GetScenePathByBuildIndex(buildIndex);
  if (path.empty()) {
    Debug::LogError("SceneManager: scene " + std::to_string(buildIndex) + " is not in the build list; the current scene stays");
    ++SceneLoads::Get().failedLoads;
    return nullptr;
  }
  Json data;
  if (!SceneFile::Read(path, data)) {
    ++SceneLoads::Get().failedLoads;
    return nullptr;
  }
  return LoadSceneFromJson(data, NameOfPath(path), buildIndex, mode);
}

// Moves the front load on by one step; every way through the loop body returns, so later entries
// wait for it. An asynchronous load needs at least three calls: one starts the worker, one takes
// its result, one activates the scene.
void SceneManager::ProcessLoads() {
  auto& loads = SceneLoads::Get();
  if (loads.pending.empty()) loadsQueued_ = false;
  // One load completes per frame, in request order.
  while (!loads.pending.empty()) {
    PendingLoad& p = loads.pending.front();
    std::string path = GetScenePathByBuildIndex(p.buildIndex);
    if (!p.op) {
      Json data;
      // The entry leaves the queue before the scene is built, since building runs listeners that
      // may queue more loads, and a growing vector would leave `p` dangling.
      PendingLoad done = std::move(loads.pending.front());
      loads.pending.erase(loads.pending.begin());
      if (SceneFile::Read(path, data)) LoadSceneFromJson(data, NameOfPath(path), done.buildIndex, done.mode);
      else ++loads.failedLoads;
      return;
    }
    if (!p.read && !p.parsed) {
      // The task gets its own copy of the full path, so the worker does not touch the queue.
      std::string full = JoinPath(Application::dataPath(), path);
      // Read, parse and decode the named images and sounds on the worker: activation then
      // only builds the objects.
      p.read = Tasks::Run([full]() -> std::shared_ptr<ReadScene> {
        auto r = std::make_shared<ReadScene>();
        std::string text;
        if (!ReadFile(full, text)) return r;
        r->found = true;
        r->valid = ParseJsonText(text, r->data, r->position);
        if (r->valid) r->assets = ScenePreload::LoadAll(r->data);
        return r;
      });
      // Progress moves in steps: 0.1 once the worker has started, 0.9 when the data is parsed, 1
      // after activation.
      SceneLoads::SetProgress(*p.op, 0.1f);
      return;
    }
    if (p.read && !p.read->IsCompleted()) {
      // On the fixed clock (tests, headless plays) the load takes the same frames on every run,
      // however fast the worker is.
      if (!Time::usingFixedStep()) return;
      // After the wait the result is taken in this same call, so on the fixed clock it is always
      // the call after the start that takes it.
      p.read->Wait();
    }
    if (p.read) {
      auto task = std::move(p.read);
      p.read.reset();
      std::shared_ptr<ReadScene> result = task->IsFaulted() ? nullptr : task->Result();
      if (!result) result = std::make_shared<ReadScene>();
      ReadScene& r = *result;
      if (!r.found) {
        Debug::LogError("Scene file \"" + path + "\" not found; the current scene stays");
        p.readFailed = true;
      } else {
        // Moved, not copied: the task was taken out of the entry above and nothing reads its
        // result again.
        p.data = std::move(r.data);
        p.assets = std::move(r.assets);
        if (!r.valid) {
          Debug::LogError("Scene file \"" + path + "\" is not valid JSON (" + r.position + "); the current scene stays");
          p.readFailed = true;
        }
      }
      p.parsed = true;
      SceneLoads::SetProgress(*p.op, 0.9f);
      if (p.readFailed) {
        ++loads.failedLoads;
        // Erasing the entry destroys what `p` refers to, so the operation is held by a pointer of
        // its own first.
        auto op = p.op;
        loads.pending.erase(loads.pending.begin());
        op->done_ = true;
        return;
      }
      return;  // activation at the earliest in the next frame
    }
    // A load held back by its caller stays at the front, and every load queued behind it waits
    // too.
    if (!p.op->allowSceneActivation) return;
    // `done` also takes the decoded assets and holds them until this call returns, so they are
    // still in memory while the scene is built.
    PendingLoad done = std::move(loads.pending.front());
    loads.pending.erase(loads.pending.begin());
    LoadSceneFromJson(done.data, NameOfPath(path), done.buildIndex, done.mode);
    // The parsed data is freed on the worker too: freeing a large scene's tree takes a part of
    // the activation frame worth saving.
    Tasks::Run([data = std::make_shared<Json>(std::move(done.data))]() mutable { data.reset(); });
    // Comes last, so the `completed` callback runs with the scene built and its listeners already
    // told.
    SceneLoads::Finish(*done.op);
    return;
  }
}

int SceneManager::failedLoads() { return SceneLoads::Get().failedLoads; }

bool SceneManager::loading() { return !SceneLoads::Get().pending.empty(); }

// Ids start at 1 and rise, and the map is walked by id, so listeners are called in the order they
// were added.
int SceneManager::AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> f) {
  auto& l = SceneLoads::Get();
  l.listeners[l.nextListener] = std::move(f);
  return l.nextListener++;
}

void SceneManager::RemoveSceneLoaded(int id) { SceneLoads::Get().listeners.erase(id); }

// Waits for reads still under way, so that no scene read runs on past the reset. The build list
// and the count of failed loads are kept.
void SceneManager::Reset() {
  auto& l = SceneLoads::Get();
  for (auto& p : l.pending)
    if (p.read) p.read->Wait();
  l.pending.clear();
  loadsQueued_ = false;
  l.listeners.clear();
}

}  // namespace kiln
