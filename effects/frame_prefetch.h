// FrameLines: where an object's last animation frame found what it read (the sprite renderer's
// liveness and colour, the first slots' animations and settings), so that the next frame can ask
// for all those cache lines at its start, before it reads any of them: their misses then overlap
// instead of each waiting for the load of the pointer that leads to it. The addresses are only
// prefetched, never read through: a stale one costs a wasted prefetch and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/prefetch.h"

namespace Quorvik::ScriptedAnimations {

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
        kiln::PrefetchBytes<kAnimationBytes>(animation[i]);
        kiln::PrefetchBytes<kSettingsBytes>(settings[i]);
      }
    if (sprite) {
      kiln::PrefetchBytes<40>(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(sprite) - 8));
      kiln::PrefetchBytes<16>(spriteColor);
    }
  }
  // Written only when it changed: a line left clean need not be written back.
  void Note(size_t slot, const void* a, const void* s) {
    if (slot < kSlots && (animation[slot] != a || settings[slot] != s)) [[unlikely]]
      animation[slot] = a, settings[slot] = s;
  }
};

}  // namespace Quorvik::ScriptedAnimations
