// LiveRef<T>: a Ref for a component read every frame. It keeps the raw pointer beside the weak
// handle, and a read only asks whether the target still lives (a load of its share count, no
// atomic update as Ref::get does) and is not destroyed. Like Ref, it reads as nullptr from the
// moment its target is destroyed. KeptRef (kept_ref.h) does the same for a Ref held elsewhere.
#pragma once

#include "engine/core/ref.h"

namespace kiln {

template <class T>
class LiveRef {
 public:
  LiveRef() = default;
  explicit LiveRef(T* p) { reset(p); }

  void reset(T* p = nullptr) {
    ref_.reset(p);
    raw_ = ref_.get();
  }
  T* get() const {
    if (!raw_ || ref_.weak().expired() || static_cast<const Object*>(raw_)->destroyed()) return nullptr;
    return raw_;
  }
  explicit operator bool() const { return get() != nullptr; }
  const Ref<T>& ref() const { return ref_; }

 private:
  Ref<T> ref_;
  T* raw_ = nullptr;
};

}  // namespace kiln
