// World: the engine's object lifecycle. It owns every game object, keeps the loaded scenes,
// and runs the callbacks in their fixed order: Awake and OnEnable when a component becomes
// active, Start before its first update, the per-frame updates, OnDisable and OnDestroy.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/update_list.h"

namespace kiln {

class World {
 public:
  // Scenes.
  static Scene* CreateScene(const std::string& name);
  static Scene* ActiveScene();
  static void SetActiveScene(Scene* s);
  // The scene of objects kept across scene changes.
  static Scene* DontDestroyScene();
  // The hidden scene of prefabs loaded from files; never searched by finds.
  static Scene* PrefabScene();
  // Loaded scenes in load order, the kept-objects scene last.
  static std::vector<Scene*> Scenes();
  // Destroys every object of the scene at once and forgets the scene.
  static void UnloadScene(Scene* s);

  // While a scene is loaded or a subtree cloned, objects are created without callbacks into
  // the scene given here; EndCreation then wakes them (every Awake/OnEnable before any Start).
  static void BeginCreation(Scene* target);
  static void EndCreation();
  static bool creating();
  static Scene* CreationScene();

  // Object lifetime.
  static void Destroy(Object* o, double delaySeconds = 0);
  static void DestroyImmediate(Object* o);
  static void DontDestroyOnLoad(GameObject* go);
  static void MoveToScene(GameObject* root, Scene* s);
  static Object* FindByInstanceId(int64_t id);

  // Frame stages, called by the player loop. Inline: a stage with nothing to start and no
  // behaviour taking its callback calls nothing.
  static void RunStarts();
  static void RunFixedUpdate() {
    if (stageWork_ & (kStartsWork | kFixedWork)) RunFixedStage();
  }
  // The Update stage's list is called from here, so that the frame reaches its loop directly.
  static void RunUpdate() {
    if (stageWork_ & kStartsWork) RunStarts();
    if (__builtin_expect(stageWork_ & kUpdateWork, 1)) updateList_->RunAll();
  }
  // Starts are queued or a behaviour takes FixedUpdate: the fixed steps have something to run.
  static bool fixedStageHasWork() { return stageWork_ & (kStartsWork | kFixedWork); }
  static void RunLateUpdate() {
    if (stageWork_ & kLateWork) RunLateStage();
  }
  // A behaviour takes LateUpdate or a destruction waits: the end of the frame has work.
  static bool frameEndHasWork() { return stageWork_ & (kLateWork | kDestroyWork); }
  // Destroys what Destroy queued (and what is due by scaled time `now`), then compacts.
  // Inline: most frames have nothing to destroy.
  static void ProcessDestroyQueue(double scaledNow) {
    scaledNow_ = scaledNow;
    if (stageWork_ & kDestroyWork) DestroyQueued(scaledNow);
  }
  static void SetScaledTime(double now) { scaledNow_ = now; }
  static void BroadcastApplicationPause(bool paused);
  static void BroadcastApplicationFocus(bool focused);
  static void BroadcastApplicationQuit();

  // Every object of the searchable scenes, in scene order (roots in order, depth first).
  static void ForEachObject(const std::function<bool(GameObject*)>& visit);
  static size_t ObjectCount();

  // Destroys every object and scene; the world is as new. For tests and shutdown.
  static void Reset();

  // Internal hooks used by GameObject and Behaviour.
  static GameObject* NewObject(const std::string& name);
  static void OnComponentAttached(GameObject* go, Component* c);
  static void OnActiveChanged(GameObject* go);
  static void OnBehaviourEnabledChanged(Behaviour* b);
  static void RegisterObject(Object* o);
  static void UnregisterObject(Object* o);
  static void OnRootChanged(Transform* t, Scene* oldScene, Transform* oldParent);

 private:
  friend class WorldImpl;
  static void DestroyQueued(double scaledNow);
  static void RunFixedStage();
  static void RunLateStage();
  // What the stages have to do: starts are queued, an update list has members, or a destruction
  // is queued or due later, or destroyed objects wait to be freed.
  enum : unsigned { kStartsWork = 1, kFixedWork = 2, kUpdateWork = 4, kLateWork = 8, kDestroyWork = 16 };
  static inline unsigned stageWork_ = 0;
  static inline UpdateList* updateList_ = nullptr;  // the world's Update list, made with it
  static inline double scaledNow_ = 0;  // scaled time of the frame; delayed destruction counts from it
};

// The engine's common free functions.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(T* component, Transform* parent = nullptr) {
  if (!component) return nullptr;
  GameObject* copy = Instantiate(component->gameObject(), parent);
  if (!copy) return nullptr;
  // The copy's component at the same index of the same class.
  const auto& src = component->gameObject()->components();
  for (size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == component && i < copy->components().size())
      return dynamic_cast<T*>(copy->components()[i].get());
  return copy->template GetComponent<T>();
}
inline void Destroy(Object* o, double delaySeconds = 0) { World::Destroy(o, delaySeconds); }
inline void DestroyImmediate(Object* o) { World::DestroyImmediate(o); }
inline void DontDestroyOnLoad(GameObject* go) { World::DontDestroyOnLoad(go); }
inline void DontDestroyOnLoad(Component* c) { if (c) World::DontDestroyOnLoad(c->gameObject()); }

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  World::ForEachObject([&](GameObject* go) {
    if (!includeInactive && !go->activeInHierarchy()) return true;
    for (T* c : go->GetComponents<T>()) {
      out.push_back(c);
    }
    return true;
  });
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  World::ForEachObject([&](GameObject* go) {
    if (!includeInactive && !go->activeInHierarchy()) return true;
    for (T* c : go->GetComponents<T>()) {
      found = c;
      return false;
    }
    return true;
  });
  return found;
}

}  // namespace kiln
