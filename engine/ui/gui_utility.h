// GUIUtility: the system clipboard. With SDL's video running it is the desktop's clipboard;
// headless (tests, the headless player) a buffer of this process stands in for it.
#pragma once

#include <string>

namespace kiln {

struct GUIUtility {
  static std::string systemCopyBuffer();
  static void set_systemCopyBuffer(const std::string& text);
  // Empties the headless buffer.
  static void ResetForTests();
};

}  // namespace kiln
