// SceneManager: the build list of scenes and their loading. A load replaces every scene but
// the kept-objects scene; it takes effect at the end of the frame. An asynchronous load reads
// the file on a worker, reports progress up to 0.9, and activates when allowed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/data/json.h"

namespace kiln {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // While false, the load stops at progress 0.9 and the scene is not activated.
  bool allowSceneActivation = true;
  // Called once when the operation completes.
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  friend struct SceneLoads;
  float progress_ = 0;
  bool done_ = false;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // The build list: scene file paths under the data folder, by build index. A scene's name is
  // its file name without folder and extension.
  static void SetBuildList(std::vector<std::string> paths);
  // Reads "build.json" ({"scenes": [paths]}) under the data folder; false with a log line.
  static bool LoadBuildList(const std::string& path = "build.json");
  static int sceneCountInBuildSettings();
  static std::string GetScenePathByBuildIndex(int index);
  static std::string GetSceneNameByBuildIndex(int index);
  static int GetBuildIndexByName(const std::string& name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* s);
  static int sceneCount();
  static Scene* GetSceneAt(int i);

  // Loads at the end of this frame. An unknown name or index logs a line and changes nothing.
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // nullptr (with a log line) for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads a scene file now (tests, tools); returns the new scene or nullptr.
  static Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Creates a scene from JSON data now, as if loaded from a file with that name.
  static Scene* LoadSceneFromJson(const Json& data, const std::string& name, int buildIndex = -1,
                                  LoadSceneMode mode = LoadSceneMode::Single);

  // Listeners of loaded scenes; returns an id for RemoveSceneLoaded.
  static int AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> f);
  static void RemoveSceneLoaded(int id);

  // Advances pending loads; called by the player loop at the end of every frame. A frame
  // without any reads one flag here and makes no call.
  static void Process() {
    if (loadsQueued_) ProcessLoads();
  }
  // Process has something to look at.
  static bool hasQueuedLoads() { return loadsQueued_; }
  static bool loading();
  // Loads asked for since the start that did not happen (unknown scene, missing or broken file).
  static int failedLoads();
  static void Reset();

 private:
  friend struct SceneLoads;
  static void ProcessLoads();
  // Set when a load is queued; cleared by the first Process that finds none pending.
  static inline bool loadsQueued_ = false;
};

}  // namespace kiln
