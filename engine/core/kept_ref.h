// KeptRef<T>: reads a Ref<T> that is looked through every frame without taking it each time.
// The pointer read through the handle is kept with the handle's owner and used while that
// owner lives, is still the one the handle names and is not destroyed: what the handle itself
// checks, without the shared count going up and down (main thread only).
#pragma once

#include <memory>

#include "engine/core/ref.h"

namespace kiln {

template <class T>
class KeptRef {
 public:
  T* Get(const Ref<T>& ref) {
    const std::weak_ptr<T>& w = ref.weak();
    if (w.expired()) return nullptr;
    if (w.owner_before(seen_) || seen_.owner_before(w)) {
      seen_ = w;
      raw_ = ref.get();
    }
    return raw_ && !static_cast<const Object*>(raw_)->destroyed() ? raw_ : nullptr;
  }

 private:
  std::weak_ptr<T> seen_;
  T* raw_ = nullptr;
};

}  // namespace kiln
