// EnabledList: the components of one class that are enabled now, in the order they joined
// (cameras, renderers, canvases). A component joins in OnEnable and leaves in OnDisable and
// OnDestroy; joining twice or leaving twice does nothing. Each join gets a serial number that
// later joins exceed, for stable ordering.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/platform/assert.h"

namespace kiln {

template <class T>
class EnabledList {
 public:
  void Add(T* item, bool& listed, uint64_t& serial) {
    KILN_ASSERT(item != nullptr, return);
    if (listed) return;
    listed = true;
    serial = ++lastSerial_;
    items_.push_back(item);
  }
  void Remove(T* item, bool& listed) {
    if (!listed) return;
    listed = false;
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  uint64_t lastSerial_ = 0;
};

}  // namespace kiln
