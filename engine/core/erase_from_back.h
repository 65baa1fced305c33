// Removes one element from a list of children or roots, searching from the back: the object
// moved or destroyed is most often the one added last, so loading and unloading many objects
// stays linear instead of scanning the whole list for each one.
#pragma once

#include <algorithm>
#include <vector>

namespace kiln {

template <class T>
void EraseFromBack(std::vector<T*>& v, const T* item) {
  auto it = std::find(v.rbegin(), v.rend(), item);
  if (it != v.rend()) v.erase(std::next(it).base());
}

}  // namespace kiln
