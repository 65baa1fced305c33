// Numbers stored as text for later runs are written with "." whatever the device's culture,
// so that a change of language never changes how they read back.
#pragma once

#include <charconv>
#include <string>

namespace Vellum {

// The shortest text that reads back as the same float ("0.75", "-0.5", "1e-07").
inline std::string InvariantFloatText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace Vellum
