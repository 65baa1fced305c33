// Scene: one loaded set of root objects. The world owns the objects; a scene keeps the order
// of its roots, which is the order every find walks.
#pragma once

#include <string>
#include <vector>

namespace kiln {

class GameObject;
class Transform;

class Scene {
 public:
  std::string name;
  std::string path;
  int buildIndex = -1;
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool IsValid() const { return loaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class World;
  friend class WorldImpl;
  friend class Transform;
  friend class GameObject;
  int handle_ = 0;
  bool loaded_ = true;
  bool hidden_ = false;  // the prefab store: never searched
  std::vector<Transform*> roots_;
};

}  // namespace kiln
