// Operations on four float lanes (the compiler's vector types: SSE here, NEON on phones), one
// particle in each lane. Each lane is rounded exactly as the same scalar operation, so a
// particle's values in a lane are those it would have alone, to the bit.
#pragma once

#include <cstring>

namespace Quorvik::Particles {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

// True when every lane of a mask (all ones or all zeros in each lane, as comparisons give) is
// set: on x86 the lanes' top bits in one move, elsewhere two halvings, then one lane read.
inline bool All(LaneMask m) {
#if defined(__SSE__)
  return __builtin_ia32_movmskps(reinterpret_cast<Lanes>(m)) == 0xf;
#else
  const LaneMask halves = m & __builtin_shufflevector(m, m, 2, 3, 0, 1);
  return (halves & __builtin_shufflevector(halves, halves, 1, 0, 3, 2))[0] != 0;
#endif
}

constexpr Lanes Splat(float v) { return Lanes{v, v, v, v}; }
inline void StoreLanes(void* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// Rows become columns: afterwards a holds the first value of the four rows, b the second, and
// so on (and back again, by the same call).
inline void Transpose(Lanes& a, Lanes& b, Lanes& c, Lanes& d) {
  const Lanes ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);  // a0 b0 a1 b1
  const Lanes cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const Lanes ab2 = __builtin_shufflevector(a, b, 2, 6, 3, 7);  // a2 b2 a3 b3
  const Lanes cd2 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
  b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
  c = __builtin_shufflevector(ab2, cd2, 0, 1, 4, 5);
  d = __builtin_shufflevector(ab2, cd2, 2, 3, 6, 7);
}

// std::min(b, a) in each lane: a when a < b, else b (NaN and equal zeros give b).
inline Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }
// std::max(b, a) in each lane: a when a > b, else b.
inline Lanes Max(Lanes a, Lanes b) { return a > b ? a : b; }

// Mathf::Clamp01 in each lane: below 0 gives 0, above 1 gives 1, anything else (NaN too) stays.
// `one` is 1 in all lanes.
inline Lanes Clamp01(Lanes v, Lanes one = Splat(1)) {
  const Lanes high = v > one ? one : v;
  return v < 0.0f ? Splat(0) : high;
}

}  // namespace Quorvik::Particles
