// The entry of a Highway dispatch table (HWY_DISPATCH_TABLE) that holds the build for one
// instruction set, for code that picks a build itself or tests every build one by one.
#pragma once

#include <hwy/targets.h>

#include <cstddef>
#include <cstdint>

namespace kiln {

inline size_t DispatchIndex(int64_t target) {
  return hwy::Num0BitsBelowLS1Bit_Nonzero64(static_cast<uint64_t>(
      (HWY_CHOSEN_TARGET_SHIFT(target) | HWY_CHOSEN_TARGET_MASK_SCALAR) & HWY_CHOSEN_TARGET_MASK_TARGETS));
}

}  // namespace kiln
