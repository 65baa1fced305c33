// The eases of a particle's age t (0 at birth, 1 at the end of its life): easeOut = sin(t pi/2)
// and easeIn = 1 - cos(t pi/2), four ages at a time on the compiler's vector types (SSE here,
// NEON on phones). Polynomials on a quarter turn replace the library's sine and cosine: an age
// past one half takes the other quarter's polynomial of 1 - t (exact in floats), so every age
// from -0.5 to 1.5 is within two steps of the float nearest the true sine. Ages outside that
// (no living particle has one) take the library's functions. One code path for one age and for
// four, so a lone particle's eases are those of the same age in a batch, to the bit.
#pragma once

#include <cmath>
#include <cstring>

namespace Quorvik::Particles {

using EaseLanes = float __attribute__((vector_size(16)));
using EaseMask = int __attribute__((vector_size(16)));

// True when every lane of a mask is set: two halvings in the vector, then one lane read.
inline bool All(EaseMask m) {
  const EaseMask halves = m & __builtin_shufflevector(m, m, 2, 3, 0, 1);
  return (halves & __builtin_shufflevector(halves, halves, 1, 0, 3, 2))[0] != 0;
}

namespace ease_detail {

constexpr float kHalfPi = 1.57079632679489661923f;
// Least-squares fits on [0, pi/4]: sin a = a + a^3 (s0 + s1 z + s2 z^2), cos a = 1 - z / 2 +
// z^2 (c0 + c1 z + c2 z^2), with z = a^2.
constexpr float s0 = -0.1666666567325592f, s1 = 0.008332803845405579f, s2 = -0.0001959591027116403f;
constexpr float c0 = 0.0416666641831398f, c1 = -0.0013888358371332288f, c2 = 2.4555967684136704e-05f;

// Lanes whose age lies where the polynomials hold.
inline EaseMask InRange(EaseLanes t) { return (t >= -0.5f) & (t <= 1.5f); }

}  // namespace ease_detail

// easeIn and easeOut of four ages from the polynomials alone: right for ages from -0.5 to 1.5.
inline void NearEasesOf(EaseLanes t, EaseLanes& easeIn, EaseLanes& easeOut) {
  using namespace ease_detail;
  const EaseMask low = t <= 0.5f;
  const EaseLanes x = low ? t : 1.0f - t;
  const EaseLanes a = x * kHalfPi, z = a * a;
  const EaseLanes sine = a + ((s2 * z + s1) * z + s0) * z * a;
  const EaseLanes cosine = 1.0f + ((((c2 * z + c1) * z + c0) * z) * z - 0.5f * z);
  easeOut = low ? sine : cosine;
  easeIn = 1.0f - (low ? cosine : sine);
}

// The library's eases for the lanes whose age lies outside -0.5 to 1.5.
inline void MendFarEases(EaseLanes t, EaseLanes& easeIn, EaseLanes& easeOut) {
  using namespace ease_detail;
  const EaseMask in = InRange(t);
  if (All(in)) [[likely]]
    return;
  for (int k = 0; k < 4; ++k)
    if (!in[k]) {
      const float angle = t[k] * kHalfPi;
      easeOut[k] = std::sin(angle);
      easeIn[k] = 1 - std::cos(angle);
    }
}

// easeIn and easeOut of four ages.
inline void EasesOf(EaseLanes t, EaseLanes& easeIn, EaseLanes& easeOut) {
  NearEasesOf(t, easeIn, easeOut);
  MendFarEases(t, easeIn, easeOut);
}

// easeIn and easeOut of one age, as the batch gives them.
inline void EasesOf(float t, float& easeIn, float& easeOut) {
  EaseLanes in, out;
  EasesOf(EaseLanes{t, t, t, t}, in, out);
  easeIn = in[0];
  easeOut = out[0];
}

}  // namespace Quorvik::Particles
