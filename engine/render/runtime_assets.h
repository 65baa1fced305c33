// Assets made at run time (sprites of new textures, materials, meshes) have no file to name
// them. When an object is cloned its fields go through JSON, so such an asset is written as
// {"runtime": id} and read back as the same shared object while it is alive. Ids are never
// reused within a process; a stale id reads as missing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace kiln {

template <class T>
class RuntimeAssets {
 public:
  static int64_t IdOf(const T* asset) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.ids.find(asset);
    if (it != s.ids.end()) {
      auto found = s.byId.find(it->second);
      if (found != s.byId.end() && !found->second.expired()) return it->second;
    }
    // Only assets owned by a shared_ptr can be handed out again.
    auto shared = const_cast<T*>(asset)->weak_from_this().lock();
    if (!shared) return 0;
    int64_t id = ++s.next;
    s.ids[asset] = id;
    s.byId[id] = shared;
    return id;
  }
  static std::shared_ptr<T> Find(int64_t id) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.byId.find(id);
    return it == s.byId.end() ? nullptr : it->second.lock();
  }

 private:
  struct State {
    std::mutex mutex;
    std::map<const T*, int64_t> ids;
    std::map<int64_t, std::weak_ptr<T>> byId;
    int64_t next = 0;
  };
  static State& S() {
    static State s;
    return s;
  }
};

}  // namespace kiln
