// Base of everything that lives in a scene: game objects and their components. Every object has
// a process-unique instance id and reads as destroyed from the moment Destroy is called.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kiln {

class World;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int64_t GetInstanceID() const { return id_; }
  // True once Destroy or DestroyImmediate was called on this object (or its game object).
  bool destroyed() const { return destroyed_; }

 protected:
  friend class World;
  friend class WorldImpl;
  friend class GameObject;
  bool destroyed_ = false;

 private:
  int64_t id_;
};

}  // namespace kiln
