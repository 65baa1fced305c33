// PrefetchBytes: asks for the cache lines of an object before code reads it, so that a frame can
// start the misses of several objects at once instead of each waiting for the pointer that leads
// to it. A prefetch never faults: a stale or null address costs a wasted request, nothing more.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiln {

// The lines of [p, p + bytes), for a size known when compiling: a few prefetches, no loop left;
// `write` 1 asks for lines that are about to be written. Inlined always: the compiler counts a
// prefetch as no effect, and would drop a call of a function that only prefetches.
template <size_t bytes, int write = 0>
[[gnu::always_inline]] inline void PrefetchBytes(const void* p) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  for (size_t k = 0; k < bytes; k += 64) __builtin_prefetch(reinterpret_cast<const void*>(at + k), write);
  // The last byte's line, unless the loop asked for that byte itself.
  if (bytes % 64 != 1) __builtin_prefetch(reinterpret_cast<const void*>(at + bytes - 1), write);
}

}  // namespace kiln
