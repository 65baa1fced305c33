// Fuzz inputs make the engine log on nearly every run: the log is kept quiet (and in memory
// only) so that the fuzzer's speed is the readers', not the terminal's.
#pragma once

#include "engine/platform/debug.h"

namespace kiln::fuzz {

inline void QuietLog() {
  static bool done = [] {
    Debug::SetEcho(false);
    return true;
  }();
  (void)done;
}

}  // namespace kiln::fuzz
