// HalfTurnCos: the cosine of an angle of 0 to pi radians, the range of the swing kinds' angle,
// as a polynomial in double precision instead of a library call: about a third of the work, and
// within one float step of std::cos over every float of the range (equal for all but a few in
// ten thousand). Other angles are left to std::cos, called out of line as a function that reads
// and writes no memory, so that a frame using HalfTurnCos keeps its values in registers.
#pragma once

#include <cmath>

namespace Quorvik::ScriptedAnimations {

// std::cos(x).
[[gnu::const]] float LibraryCos(float x);

inline float HalfTurnCos(float x) {
  constexpr float kMax = 3.14159274f;  // pi rounded up to a float
  if (!(x >= 0 && x <= kMax)) [[unlikely]]
    return LibraryCos(x);
  // cos x = -sin u for u = x - pi/2 in [-pi/2, pi/2]; sin u = u P(u^2), P fitted to sin u / u
  // there (error below 1e-13). P is summed in pairs (Estrin), not term after term: the angle
  // waits on it, and the pairs are worked out side by side.
  const double u = double(x) - 1.5707963267948966;
  const double v = u * u, v2 = v * v, v4 = v2 * v2;
  const double a = 0.9999999999999496 - 0.1666666666646667 * v;
  const double b = 0.008333333320358266 - 0.0001984126668311471 * v;
  const double c = 2.7556952911472166e-06 - 2.503026813391694e-08 * v;
  const double p = a + v2 * b + v4 * (c + v2 * 1.541121893763501e-10);
  return float(-(u * p));
}

}  // namespace Quorvik::ScriptedAnimations
