// FrameLines: where an object's last animation frame found what it read (the sprite renderer's
// liveness and colour, the first slots' animations and settings), so that the next frame can ask
// for all those cache lines at its start, before it reads any of them: their misses then overlap
// instead of each waiting for the load of the pointer that leads to it. The addresses are only
// prefetched, never read through: a stale one costs a wasted prefetch and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvik::ScriptedAnimations {

// The lines of [p, p + bytes). Inlined always: the compiler counts a prefetch as no effect, and
// would drop a call of a function that only prefetches.
[[gnu::always_inline]] inline void PrefetchBytes(const void* p, size_t bytes) {
  constexpr uintptr_t kLine = 64;
  const uintptr_t last = reinterpret_cast<uintptr_t>(p) + bytes - 1;
  for (uintptr_t a = reinterpret_cast<uintptr_t>(p) & ~(kLine - 1); a <= last; a += kLine)
    __builtin_prefetch(reinterpret_cast<const void*>(a));
}

struct FrameLines {
  static constexpr size_t kSlots = 2;
  // What a frame reads of an animation: the base with its progress and a kind's first fields;
  // of its settings: the slot, the delay and the kinds' strength and vectors.
  static constexpr size_t kAnimationBytes = 208, kSettingsBytes = 28;

  const void* animation[kSlots] = {};
  const void* settings[kSlots] = {};
  const void* sprite = nullptr;       // its head, just after the share count
  const void* spriteColor = nullptr;  // the colour the frame writes

  [[gnu::always_inline]] void Prefetch() const {
    if (sprite) {
      PrefetchBytes(static_cast<const char*>(sprite) - 8, 40);
      PrefetchBytes(spriteColor, 16);
    }
    for (size_t i = 0; i < kSlots; ++i)
      if (animation[i]) {
        PrefetchBytes(animation[i], kAnimationBytes);
        PrefetchBytes(settings[i], kSettingsBytes);
      }
  }
  void Note(size_t slot, const void* a, const void* s) {
    if (slot < kSlots) animation[slot] = a, settings[slot] = s;
  }
};

}  // namespace Quorvik::ScriptedAnimations
