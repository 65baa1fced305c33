// FrameLines: where an object's last animation frame found what it read (the sprite renderer's
// liveness and colour, the first slots' animations and settings), so that the next frame can ask
// for all those cache lines at its start, before it reads any of them: their misses then overlap
// instead of each waiting for the load of the pointer that leads to it. The addresses are only
// prefetched, never read through: a stale one costs a wasted prefetch and changes nothing.
// PrefetchBytes serves the particle frame (particles_step.cpp) the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvik::ScriptedAnimations {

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

struct FrameLines {
  static constexpr size_t kSlots = 2;
  // What a frame reads of an animation: its first 136 bytes, the head (state, settings handle)
  // and the progress; of its settings: the slot, the delay and the kinds' strength and vectors.
  static constexpr size_t kAnimationBytes = 136, kSettingsBytes = 28;

  const void* animation[kSlots] = {};
  const void* settings[kSlots] = {};
  const void* sprite = nullptr;       // its head, just after the share count
  const void* spriteColor = nullptr;  // the colour the frame writes

  // In the order they are needed: the slots' lines first, the sprite's at the end of the frame.
  [[gnu::always_inline]] void Prefetch() const {
    for (size_t i = 0; i < kSlots; ++i)
      if (animation[i]) {
        PrefetchBytes<kAnimationBytes>(animation[i]);
        PrefetchBytes<kSettingsBytes>(settings[i]);
      }
    if (sprite) {
      PrefetchBytes<40>(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(sprite) - 8));
      PrefetchBytes<16>(spriteColor);
    }
  }
  // Written only when it changed: a line left clean need not be written back.
  void Note(size_t slot, const void* a, const void* s) {
    if (slot < kSlots && (animation[slot] != a || settings[slot] != s)) [[unlikely]]
      animation[slot] = a, settings[slot] = s;
  }
};

}  // namespace Quorvik::ScriptedAnimations
