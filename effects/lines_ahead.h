// LinesAhead: the addresses a component reads every frame behind a chain of pointers, noted
// once so that each frame asks for all of them at once, before it follows the pointers one by
// one; the loads then overlap instead of each waiting for the one before. Only a hint: a stale
// address costs a wasted prefetch, never a read, so the owner notes again only when what it
// points to is replaced.
#pragma once

#include <array>
#include <cstddef>

namespace Quorvik::ScriptedAnimations {

template <size_t N>
class LinesAhead {
 public:
  LinesAhead() { Clear(); }
  LinesAhead(const LinesAhead&) { Clear(); }
  LinesAhead& operator=(const LinesAhead&) {
    Clear();
    return *this;
  }

  // Every entry, with no count to test: the unused ones hold an address of this object.
  void Ask() const {
    for (size_t i = 0; i < N; ++i) __builtin_prefetch(at_[i]);
  }
  void Clear() {
    at_.fill(&at_);
    count_ = 0;
  }
  void Note(const void* p) {
    if (count_ < N) at_[count_++] = p;
  }
  // An object's first `bytes`, a line apart.
  void Note(const void* p, size_t bytes) {
    for (size_t o = 0; o < bytes; o += 64) Note(static_cast<const char*>(p) + o);
  }

 private:
  std::array<const void*, N> at_;
  size_t count_ = 0;
};

}  // namespace Quorvik::ScriptedAnimations
