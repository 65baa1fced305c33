// A component's transform as the physics step last looked it up. An object's transform is
// replaced only by attaching another component, which changes the object's components
// version, so the kept pointer holds while that version does. Holding it lets the step load
// the transform alongside its object instead of after it.
#pragma once

#include <cstdint>

namespace kiln {

class Transform;

struct KeptTransform {
  Transform* transform = nullptr;
  uint64_t componentsVersion = 0;  // the object's, when `transform` was looked up (0: never)
};

}  // namespace kiln
