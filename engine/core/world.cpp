#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/erase_from_back.h"
#include "engine/core/update_list.h"
#include "engine/platform/debug.h"

namespace kiln {

namespace {

struct DelayedDestroy {
  double due;
  std::weak_ptr<Object> target;
};

// Logs the exception being handled, which a per-frame callback of `b` threw; the update loop
// then goes on with the next behaviour.
void LogFailed(Behaviour* b, const char* what) {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " of " + b->className() + " on \"" + b->name() + "\" threw: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " of " + b->className() + " on \"" + b->name() + "\" threw");
  }
}

struct State {
  // What every frame reads comes first, so that a frame touches few cache lines.
  std::vector<std::shared_ptr<Behaviour>> pendingStart;
  std::vector<std::shared_ptr<Object>> destroyQueue;
  std::vector<DelayedDestroy> delayed;
  bool needsCompaction = false;
  // Started behaviours by the per-frame callbacks their class overrides.
  UpdateList fixedList{0, &LogFailed, "FixedUpdate"}, updateList{1, &LogFailed, "Update"},
      lateList{2, &LogFailed, "LateUpdate"};

  std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes in load order
  std::unique_ptr<Scene> dontDestroy;
  std::unique_ptr<Scene> prefabs;
  Scene* active = nullptr;
  int nextHandle = 1;

  std::vector<std::shared_ptr<GameObject>> objects;  // ownership of every object
  std::unordered_map<int64_t, Object*> byId;

  std::vector<std::shared_ptr<Component>> graveyard;  // removed components, freed at compaction

  int creatingDepth = 0;
  std::vector<Scene*> creationScenes;
  std::vector<GameObject*> batch;
};

State* NewState();  // makes the state and hands the world its Update list

// Inlined everywhere: the frame stages ask for it several times each.
[[gnu::always_inline]] inline State& S() {
  static State* s = NewState();  // never destroyed: objects may outlive static teardown order
  return *s;
}

// Runs one callback; an exception is logged and does not stop the frame.
template <class F>
void Call(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " of " + c->className() + " on \"" + c->name() + "\" threw: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " of " + c->className() + " on \"" + c->name() + "\" threw");
  }
}

std::shared_ptr<Behaviour> Shared(Behaviour* b) {
  return std::static_pointer_cast<Behaviour>(b->shared_from_this());
}

}  // namespace

class WorldImpl {
 public:
  // The frame calls the Update list through the world's pointer to it.
  static State* NewState() {
    auto* s = new State();
    World::updateList_ = &s->updateList;
    return s;
  }

  // Brings the behaviour's slots in the update lists in line with its running state.
  static void RefreshUpdates(Behaviour* b) {
    State& s = S();
    s.fixedList.Refresh(b);
    s.updateList.Refresh(b);
    s.lateList.Refresh(b);
  }

  static void MarkComponentDestroyed(Component* c) {
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) RefreshUpdates(b);
  }

  // A component destroyed on its own: marked, and its siblings told once, when it is first
  // marked (a component destroyed with its object goes with its siblings, which need not be told).
  static void MarkDestroyedOnItsOwn(Component* c) {
    const bool told = c->destroyed_;
    MarkComponentDestroyed(c);
    GameObject* go = c->gameObject_;
    if (told || !go) return;
    // By index: a sibling's answer may attach components.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* s = go->components_[i].get();
      if (s != c && !s->destroyed_) s->SiblingDestroyed(c);
    }
  }

  static void StartRunning(Behaviour* b) {
    if (b->running_ || !b->enabled_ || b->destroyed_) return;
    b->running_ = true;
    RefreshUpdates(b);
    Call(b, "OnEnable", [&] { b->OnEnable(); });
    if (!b->started_ && !b->startQueued_ && b->running_ && !b->destroyed_) {
      b->startQueued_ = true;
      S().pendingStart.push_back(Shared(b));
      World::stageWork_ |= World::kStartsWork;
    }
  }

  static void StopRunning(Behaviour* b, bool callDisable) {
    if (!b->running_) return;
    b->running_ = false;
    RefreshUpdates(b);
    if (callDisable) Call(b, "OnDisable", [&] { b->OnDisable(); });
  }

  // The object went inactive or the behaviour is destroyed: its routines end, even when the
  // behaviour itself was only disabled before.
  static void StopRoutines(Behaviour* b) { Call(b, "OnStopRunning", [&] { b->OnStopRunning(); }); }

  // Wakes one component of an object active in the hierarchy: Awake once, then OnEnable.
  static void WakeComponent(GameObject* go, Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || b->destroyed_) return;
    if (!b->awoken_) {
      b->awoken_ = true;
      Call(b, "Awake", [&] { b->Awake(); });
    }
    if (b->destroyed_ || !go->activeInHierarchy_) return;
    StartRunning(b);
  }

  static void WakeComponents(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      if (go->destroyed_ || !go->activeInHierarchy_) return;
      std::shared_ptr<Component> keep = go->components_[i];
      WakeComponent(go, keep.get());
    }
  }

  static void SleepComponents(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      std::shared_ptr<Component> keep = go->components_[i];
      if (auto* b = dynamic_cast<Behaviour*>(keep.get())) {
        StopRunning(b, true);
        StopRoutines(b);
      }
    }
  }

  // Brings the object's active-in-hierarchy flag in line with its parent and its own flag,
  // running the callbacks of every object of the subtree whose state changes.
  static void UpdateActive(GameObject* go, bool parentActive) {
    if (go->removed_ || go->destroyed_) return;
    bool now = parentActive && go->activeSelf_;
    bool was = go->activeInHierarchy_;
    if (now == was) return;
    go->activeInHierarchy_ = now;
    if (now)
      WakeComponents(go);
    else
      SleepComponents(go);
    std::vector<Transform*> kids = go->transform_->children_;
    for (Transform* k : kids) {
      if (k->gameObject_ && k->parent_ == go->transform_) UpdateActive(k->gameObject_, go->activeInHierarchy_);
    }
  }

  static bool ParentActive(GameObject* go) {
    Transform* p = go->transform_->parent_;
    return p ? p->gameObject_->activeInHierarchy_ : true;
  }

  static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* k : go->transform_->children_)
      if (k->gameObject_) CollectSubtree(k->gameObject_, out);
  }

  static void MarkDestroyed(GameObject* go) {
    go->destroyed_ = true;
    for (auto& c : go->components_) MarkComponentDestroyed(c.get());
    for (Transform* k : go->transform_->children_)
      if (k->gameObject_) MarkDestroyed(k->gameObject_);
  }

  // Removes a game object and its subtree now: OnDisable, OnDestroy, out of the hierarchy.
  // Memory is released at the next compaction, so callers inside a callback stay safe.
  static void DestroyObjectNow(GameObject* go) {
    if (go->removed_) return;
    std::vector<GameObject*> all;
    CollectSubtree(go, all);
    // Keep every object alive while the callbacks run.
    std::vector<std::shared_ptr<Object>> keep;
    for (GameObject* o : all) keep.push_back(o->shared_from_this());
    MarkDestroyed(go);
    for (GameObject* o : all) {
      for (size_t i = 0; i < o->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
          StopRunning(b, true);
          StopRoutines(b);
        }
      o->activeInHierarchy_ = false;
    }
    for (GameObject* o : all)
      for (size_t i = 0; i < o->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()))
          if (b->awoken_) Call(b, "OnDestroy", [&] { b->OnDestroy(); });
    // Out of the hierarchy.
    Transform* t = go->transform_;
    if (t->parent_) {
      t->NoteChangeInAncestors();
      EraseFromBack(t->parent_->children_, t);
      t->parent_->MarkDirty();
    } else if (go->scene_) {
      EraseFromBack(go->scene_->roots_, t);
    }
    for (GameObject* o : all) {
      o->removed_ = true;
      o->transform_->parent_ = nullptr;
      o->transform_->children_.clear();
      o->scene_ = nullptr;
    }
    t->parent_ = nullptr;
    NeedCompaction(S());
  }

  static void DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    std::shared_ptr<Component> keep = std::static_pointer_cast<Component>(c->shared_from_this());
    MarkDestroyedOnItsOwn(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      StopRunning(b, true);
      StopRoutines(b);
      if (b->awoken_) Call(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    if (go) {
      auto& v = go->components_;
      auto it = std::find(v.begin(), v.end(), keep);
      if (it != v.end()) v.erase(it);
    }
    S().graveyard.push_back(keep);
    NeedCompaction(S());
  }

  static void RunStarts(State& s);
  static void DestroyQueued(State& s, double scaledNow);
  // Notes which stages have work, after starts ran or the lists changed (destruction keeps its own).
  static void NoteStageWork(State& s) {
    World::stageWork_ = (World::stageWork_ & World::kDestroyWork) |
                        (s.pendingStart.empty() ? 0u : unsigned(World::kStartsWork)) |
                        (s.fixedList.size() ? unsigned(World::kFixedWork) : 0u) |
                        (s.updateList.size() ? unsigned(World::kUpdateWork) : 0u) |
                        (s.lateList.size() ? unsigned(World::kLateWork) : 0u);
  }
  static void NeedCompaction(State& s) {
    s.needsCompaction = true;
    World::stageWork_ |= World::kDestroyWork;
  }

  static void SetScene(GameObject* go, Scene* s) {
    go->scene_ = s;
    for (Transform* k : go->transform_->children_)
      if (k->gameObject_) SetScene(k->gameObject_, s);
  }
};

namespace {
State* NewState() { return WorldImpl::NewState(); }
}  // namespace

Scene* World::CreateScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name = name;
  s->handle_ = S().nextHandle++;
  Scene* raw = s.get();
  S().scenes.push_back(std::move(s));
  if (!S().active) S().active = raw;
  return raw;
}

Scene* World::ActiveScene() {
  if (!S().active) S().active = CreateScene("Untitled");
  return S().active;
}

void World::SetActiveScene(Scene* s) {
  if (s) S().active = s;
}

Scene* World::DontDestroyScene() {
  if (!S().dontDestroy) {
    S().dontDestroy = std::make_unique<Scene>();
    S().dontDestroy->name = "DontDestroyOnLoad";
    S().dontDestroy->handle_ = S().nextHandle++;
  }
  return S().dontDestroy.get();
}

Scene* World::PrefabScene() {
  if (!S().prefabs) {
    S().prefabs = std::make_unique<Scene>();
    S().prefabs->name = "Prefabs";
    S().prefabs->handle_ = S().nextHandle++;
    S().prefabs->hidden_ = true;
  }
  return S().prefabs.get();
}

std::vector<Scene*> World::Scenes() {
  std::vector<Scene*> out;
  for (auto& s : S().scenes) out.push_back(s.get());
  if (S().dontDestroy) out.push_back(S().dontDestroy.get());
  return out;
}

void World::UnloadScene(Scene* s) {
  if (!s) return;
  // The list is taken whole, so that each destruction finds nothing to remove from it; objects
  // made meanwhile (by OnDestroy) go too.
  for (int round = 0; round < 8 && !s->roots_.empty(); ++round) {
    std::vector<Transform*> roots;
    roots.swap(s->roots_);
    for (Transform* r : roots)
      if (r->gameObject_ && !r->gameObject_->removed_) WorldImpl::DestroyObjectNow(r->gameObject_);
  }
  s->loaded_ = false;
  auto& v = S().scenes;
  if (S().active == s) S().active = nullptr;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const std::unique_ptr<Scene>& p) { return p.get() == s; }), v.end());
  if (!S().active && !v.empty()) S().active = v.front().get();
}

void World::BeginCreation(Scene* target) {
  ++S().creatingDepth;
  S().creationScenes.push_back(target ? target : ActiveScene());
}

bool World::creating() { return S().creatingDepth > 0; }

Scene* World::CreationScene() {
  return S().creationScenes.empty() ? ActiveScene() : S().creationScenes.back();
}

void World::EndCreation() {
  if (S().creatingDepth == 0) return;
  S().creationScenes.pop_back();
  if (--S().creatingDepth > 0) return;
  std::vector<GameObject*> batch;
  batch.swap(S().batch);
  std::unordered_set<GameObject*> inBatch(batch.begin(), batch.end());
  std::vector<std::shared_ptr<Object>> keep;
  for (GameObject* go : batch) keep.push_back(go->shared_from_this());
  // Wake the roots of the created subtrees in creation order; each wakes its subtree.
  std::vector<GameObject*> roots;
  for (GameObject* go : batch) {
    Transform* p = go->transform_->parent_;
    if (!p || !inBatch.count(p->gameObject_)) roots.push_back(go);
  }
  for (GameObject* go : roots) {
    if (go->removed_) continue;
    WorldImpl::UpdateActive(go, WorldImpl::ParentActive(go));
  }
}

GameObject* World::NewObject(const std::string& name) {
  auto go = std::make_shared<GameObject>(name);
  GameObject* raw = go.get();
  S().objects.push_back(go);
  auto t = std::make_shared<Transform>();
  raw->AttachComponent(t);
  Scene* scene = creating() ? CreationScene() : ActiveScene();
  raw->scene_ = scene;
  scene->roots_.push_back(raw->transform_);
  if (creating()) {
    raw->activeInHierarchy_ = false;
    S().batch.push_back(raw);
  } else {
    raw->activeInHierarchy_ = raw->activeSelf_;
  }
  return raw;
}

void World::OnComponentAttached(GameObject* go, Component* c) {
  if (go->activeInHierarchy_ && !go->destroyed_) WorldImpl::WakeComponent(go, c);
}

void World::OnActiveChanged(GameObject* go) {
  if (go->removed_) return;
  // Objects still being created are woken by EndCreation.
  if (creating() && std::find(S().batch.begin(), S().batch.end(), go) != S().batch.end()) return;
  WorldImpl::UpdateActive(go, WorldImpl::ParentActive(go));
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
  GameObject* go = b->gameObject_;
  if (!go || !go->activeInHierarchy_ || !b->awoken_) return;
  if (b->enabled_)
    WorldImpl::StartRunning(b);
  else
    WorldImpl::StopRunning(b, true);
}

void World::OnRootChanged(Transform* t, Scene* oldScene, Transform* oldParent) {
  GameObject* go = t->gameObject_;
  if (!go) return;
  Scene* newScene = t->parent_ ? t->parent_->gameObject_->scene_ : oldScene;
  if (!t->parent_ && newScene) newScene->roots_.push_back(t);
  if (newScene != go->scene_) WorldImpl::SetScene(go, newScene);
  if (!go->removed_ && !(creating() && std::find(S().batch.begin(), S().batch.end(), go) != S().batch.end()))
    WorldImpl::UpdateActive(go, WorldImpl::ParentActive(go));
}

void World::RegisterObject(Object* o) { S().byId[o->GetInstanceID()] = o; }
void World::UnregisterObject(Object* o) { S().byId.erase(o->GetInstanceID()); }

Object* World::FindByInstanceId(int64_t id) {
  auto it = S().byId.find(id);
  if (it == S().byId.end() || it->second->destroyed()) return nullptr;
  return it->second;
}

void World::Destroy(Object* o, double delaySeconds) {
  if (!o || o->destroyed()) return;
  if (delaySeconds > 0) {
    S().delayed.push_back({scaledNow_ + delaySeconds, o->weak_from_this()});
    stageWork_ |= kDestroyWork;
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    WorldImpl::MarkDestroyed(go);
  } else if (dynamic_cast<Transform*>(o)) {
    Debug::LogError("Destroy: a Transform cannot be destroyed; destroy its game object instead");
    return;
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    WorldImpl::MarkDestroyedOnItsOwn(c);
  } else {
    o->destroyed_ = true;
  }
  S().destroyQueue.push_back(o->shared_from_this());
  stageWork_ |= kDestroyWork;
}

void World::DestroyImmediate(Object* o) {
  if (!o) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    WorldImpl::DestroyObjectNow(go);
  } else if (dynamic_cast<Transform*>(o)) {
    Debug::LogError("DestroyImmediate: a Transform cannot be destroyed; destroy its game object instead");
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (c->gameObject_ && std::find_if(c->gameObject_->components_.begin(), c->gameObject_->components_.end(),
                                       [&](const auto& p) { return p.get() == c; }) == c->gameObject_->components_.end())
      return;
    WorldImpl::DestroyComponentNow(c);
  }
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go || go->destroyed()) return;
  Transform* root = go->transform_->root();
  if (root != go->transform_)
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping the root of \"" + go->name + "\"");
  MoveToScene(root->gameObject_, DontDestroyScene());
}

void World::MoveToScene(GameObject* go, Scene* s) {
  if (!go || !s || go->transform_->parent_ || go->scene_ == s) return;
  if (go->scene_) {
    EraseFromBack(go->scene_->roots_, go->transform_);
  }
  s->roots_.push_back(go->transform_);
  WorldImpl::SetScene(go, s);
}

void World::RunStarts() {
  State& s = S();
  WorldImpl::RunStarts(s);
  WorldImpl::NoteStageWork(s);
}

void WorldImpl::RunStarts(State& s) {
  // Starts queued while starting run in the same pass (objects created in Start).
  for (int round = 0; round < 64 && !s.pendingStart.empty(); ++round) {
    std::vector<std::shared_ptr<Behaviour>> pending;
    pending.swap(s.pendingStart);
    // Lower class execution order first; queue (scene) order among equals.
    for (auto& b : pending) b->startedOrder_ = b->executionOrder();
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a->startedOrder_ < b->startedOrder_; });
    for (auto& b : pending) {
      b->startQueued_ = false;
      if (b->destroyed_ || !b->running_ || b->started_) continue;
      b->started_ = true;
      Call(b.get(), "Start", [&] { b->Start(); });
      unsigned f = b->updateCallbacks();
      if (f & Component::kFixedUpdate) s.fixedList.Add(b.get());
      if (f & Component::kUpdate) s.updateList.Add(b.get());
      if (f & Component::kLateUpdate) s.lateList.Add(b.get());
    }
  }
}

// Only starts change which stages have work here: a member that joins a list after its loop
// joins a list that had members, starts queued meanwhile set their bit, and the lists lose
// members only when the destroy pass compacts them.
void World::RunFixedStage() {
  State& s = S();
  if (!s.pendingStart.empty()) World::RunStarts();
  s.fixedList.RunAll();
}

void World::RunLateStage() {
  S().lateList.RunAll();
}

void World::DestroyQueued(double scaledNow) {
  State& s = S();
  WorldImpl::DestroyQueued(s, scaledNow);
  bool more = !s.delayed.empty() || !s.destroyQueue.empty() || s.needsCompaction;
  stageWork_ = (stageWork_ & ~unsigned(kDestroyWork)) | (more ? unsigned(kDestroyWork) : 0u);
  WorldImpl::NoteStageWork(s);
}

void WorldImpl::DestroyQueued(State& s, double scaledNow) {
  if (!s.delayed.empty()) {
    std::vector<DelayedDestroy> due;
    auto it = std::stable_partition(s.delayed.begin(), s.delayed.end(), [&](const DelayedDestroy& d) { return d.due > scaledNow; });
    due.assign(it, s.delayed.end());
    s.delayed.erase(it, s.delayed.end());
    for (auto& d : due)
      if (auto o = d.target.lock()) Destroy(o.get());
  }
  for (int round = 0; round < 64 && !s.destroyQueue.empty(); ++round) {
    std::vector<std::shared_ptr<Object>> queue;
    queue.swap(s.destroyQueue);
    for (auto& o : queue) {
      if (auto* go = dynamic_cast<GameObject*>(o.get())) {
        WorldImpl::DestroyObjectNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o.get())) {
        GameObject* owner = c->gameObject_;
        if (owner && !owner->removed_) WorldImpl::DestroyComponentNow(c);
      }
    }
  }
  if (!s.needsCompaction) return;
  // A loop over an update list reads plain pointers: compact and free once it has ended.
  if (s.fixedList.looping() || s.updateList.looping() || s.lateList.looping()) return;
  s.needsCompaction = false;
  // The lists hold plain pointers: destroyed members leave before anything is freed.
  for (UpdateList* list : {&s.fixedList, &s.updateList, &s.lateList}) list->Compact();
  s.pendingStart.erase(std::remove_if(s.pendingStart.begin(), s.pendingStart.end(), [](const auto& b) { return b->destroyed_; }), s.pendingStart.end());
  s.graveyard.clear();
  std::vector<std::shared_ptr<GameObject>> dead;
  auto keepEnd = std::stable_partition(s.objects.begin(), s.objects.end(), [](const auto& go) { return !go->removed_; });
  dead.assign(std::make_move_iterator(keepEnd), std::make_move_iterator(s.objects.end()));
  s.objects.erase(keepEnd, s.objects.end());
  dead.clear();  // frees the objects and their components
}

static void Broadcast(const std::function<void(Behaviour*)>& f, const char* what) {
  std::vector<std::shared_ptr<Behaviour>> all;
  World::ForEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy()) return true;
    for (auto& c : go->components())
      if (auto b = std::dynamic_pointer_cast<Behaviour>(c))
        if (b->isActiveAndEnabled()) all.push_back(b);
    return true;
  });
  for (auto& b : all) {
    if (b->destroyed()) continue;
    try {
      f(b.get());
    } catch (const std::exception& e) {
      Debug::LogError(std::string(what) + " of " + b->className() + " threw: " + e.what());
    }
  }
}

void World::BroadcastApplicationPause(bool paused) {
  Broadcast([&](Behaviour* b) { b->OnApplicationPause(paused); }, "OnApplicationPause");
}
void World::BroadcastApplicationFocus(bool focused) {
  Broadcast([&](Behaviour* b) { b->OnApplicationFocus(focused); }, "OnApplicationFocus");
}
void World::BroadcastApplicationQuit() {
  Broadcast([&](Behaviour* b) { b->OnApplicationQuit(); }, "OnApplicationQuit");
}

static bool VisitTree(Transform* t, const std::function<bool(GameObject*)>& visit) {
  GameObject* go = t->gameObject();
  if (!go || go->destroyed()) return true;  // destroyed this frame: no longer found
  if (!visit(go)) return false;
  std::vector<Transform*> kids = t->children();
  for (Transform* k : kids)
    if (!VisitTree(k, visit)) return false;
  return true;
}

void World::ForEachObject(const std::function<bool(GameObject*)>& visit) {
  for (Scene* s : Scenes()) {
    if (s->hidden_) continue;
    std::vector<Transform*> roots = s->roots_;
    for (Transform* r : roots)
      if (!VisitTree(r, visit)) return;
  }
}

size_t World::ObjectCount() {
  size_t n = 0;
  for (auto& go : S().objects)
    if (!go->removed_) ++n;
  return n;
}

void World::Reset() {
  State& s = S();
  std::vector<Scene*> all = Scenes();
  if (s.prefabs) all.push_back(s.prefabs.get());
  for (Scene* sc : all) {
    // Taken whole, so that each destruction finds nothing to remove from the list.
    std::vector<Transform*> roots;
    roots.swap(sc->roots_);
    for (Transform* r : roots)
      if (r->gameObject_ && !r->gameObject_->removed_) WorldImpl::DestroyObjectNow(r->gameObject_);
  }
  s.destroyQueue.clear();
  s.delayed.clear();
  WorldImpl::NeedCompaction(s);
  ProcessDestroyQueue(0);
  s.fixedList.Clear();
  s.updateList.Clear();
  s.lateList.Clear();
  s.objects.clear();
  s.pendingStart.clear();
  s.scenes.clear();
  s.dontDestroy.reset();
  s.prefabs.reset();
  s.active = nullptr;
  s.batch.clear();
  s.creationScenes.clear();
  s.creatingDepth = 0;
  scaledNow_ = 0;
  WorldImpl::NoteStageWork(s);
}

}  // namespace kiln
