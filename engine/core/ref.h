// Ref<T>: a weak handle to a game object or component. It reads as empty (nullptr, false) from
// the moment its target is destroyed, so no code keeps a dangling pointer past a frame.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace kiln {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.weak()) {}

  void reset(T* p = nullptr) {
    if (!p) {
      ptr_.reset();
      return;
    }
    std::shared_ptr<Object> owner = const_cast<Object*>(static_cast<const Object*>(p))->weak_from_this().lock();
    ptr_ = owner ? std::weak_ptr<T>(std::shared_ptr<T>(owner, const_cast<std::remove_const_t<T>*>(p))) : std::weak_ptr<T>();
  }

  // The target, or nullptr when it is gone or destroyed. Valid for the current call only.
  T* get() const {
    auto s = ptr_.lock();
    if (!s || static_cast<const Object*>(s.get())->destroyed()) return nullptr;
    return s.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace kiln
