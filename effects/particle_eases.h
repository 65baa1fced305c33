// The eases of a particle's age t (0 at birth, 1 at the end of its life): easeOut = sin(t pi/2)
// and easeIn = 1 - cos(t pi/2), four ages at a time on the compiler's vector types (SSE here,
// NEON on phones). Polynomials on a quarter turn replace the library's sine and cosine: an age
// past one half takes the other quarter's polynomial of 1 - t (exact in floats), so every age
// from -0.5 to 1.5 is within two steps of the float nearest the true sine. Ages outside that
// (no living particle has one) take the library's functions. One code path for one age and for
// four, so a lone particle's eases are those of the same age in a batch, to the bit.
#pragma once

#include <cmath>

#include "effects/particle_lanes.h"

namespace Quorvik::Particles {

namespace ease_detail {

constexpr float kHalfPi = 1.57079632679489661923f;
// Least-squares fits on [0, pi/4]: sin a = a + a^3 (s0 + s1 z + s2 z^2), cos a = 1 - z / 2 +
// z^2 (c0 + c1 z + c2 z^2), with z = a^2.
constexpr float s0 = -0.1666666567325592f, s1 = 0.008332803845405579f, s2 = -0.0001959591027116403f;
constexpr float c0 = 0.0416666641831398f, c1 = -0.0013888358371332288f, c2 = 2.4555967684136704e-05f;

// Lanes whose age lies where the polynomials hold.
inline LaneMask InRange(Lanes t) { return (t >= -0.5f) & (t <= 1.5f); }

}  // namespace ease_detail

// The polynomials' values, each in all four lanes. A kernel may read them from memory as whole
// vectors, which the arithmetic takes as its operands.
struct EaseConstants {
  Lanes half, one, halfPi, s0, s1, s2, c0, c1, c2;
};
inline constexpr EaseConstants kEaseConstants{
    Splat(0.5f),         Splat(1.0f),         Splat(ease_detail::kHalfPi), Splat(ease_detail::s0), Splat(ease_detail::s1),
    Splat(ease_detail::s2), Splat(ease_detail::c0), Splat(ease_detail::c1),   Splat(ease_detail::c2)};

// easeIn and easeOut of four ages from the polynomials alone: right for ages from -0.5 to 1.5.
inline void NearEasesOf(Lanes t, Lanes& easeIn, Lanes& easeOut, const EaseConstants& k = kEaseConstants) {
  const LaneMask low = t <= k.half;
  const Lanes x = low ? t : k.one - t;
  const Lanes a = x * k.halfPi, z = a * a;
  const Lanes sine = a + ((k.s2 * z + k.s1) * z + k.s0) * z * a;
  const Lanes cosine = k.one + ((((k.c2 * z + k.c1) * z + k.c0) * z) * z - k.half * z);
  easeOut = low ? sine : cosine;
  easeIn = k.one - (low ? cosine : sine);
}

// The library's eases for the lanes whose age lies outside -0.5 to 1.5.
inline void MendFarEases(Lanes t, Lanes& easeIn, Lanes& easeOut) {
  using namespace ease_detail;
  const LaneMask in = InRange(t);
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
inline void EasesOf(Lanes t, Lanes& easeIn, Lanes& easeOut) {
  NearEasesOf(t, easeIn, easeOut);
  MendFarEases(t, easeIn, easeOut);
}

// easeIn and easeOut of one age, as the batch gives them.
inline void EasesOf(float t, float& easeIn, float& easeOut) {
  Lanes in, out;
  EasesOf(Lanes{t, t, t, t}, in, out);
  easeIn = in[0];
  easeOut = out[0];
}

}  // namespace Quorvik::Particles
