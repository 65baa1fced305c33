// CirclePath: one full turn around the point D that starts and ends at (0, 0) and passes 2D
// halfway, at progress t of 0 to 1. The length and angle of D, and whether it is (0, 0), are kept
// while D stays bit for bit the same, so a frame pays only for the point on the turn.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/math.h"

namespace Quorvik::ScriptedAnimations {

class CirclePath {
 public:
  kiln::Vector2 At(kiln::Vector2 d, float t) {
    // A D of (0, 0), a turn in place, is flat whatever is kept: the kept measure is not read.
    if (Bits(d) == 0) return {};
    if (!kept_ || Bits(d) != bits_) Keep(d);
    if (flat_) return {};  // no circle: the point stays at (0, 0)
    return PointOf(d, t, angle_, length_);
  }

 private:
  struct Measure {
    float length, angle;
    bool flat;
  };
  static uint64_t Bits(kiln::Vector2 d) { return std::bit_cast<uint64_t>(d); }
  // The length and angle of d, (0, 0) for a flat d; the point at t on the turn around d.
  // Neither reads nor writes memory, so that a frame calling them keeps what it has computed of
  // its object in registers.
  [[gnu::const]] static Measure MeasureOf(kiln::Vector2 d);
  [[gnu::const]] static kiln::Vector2 PointOf(kiln::Vector2 d, float t, float angle, float length);
  void Keep(kiln::Vector2 d) {
    Measure m = MeasureOf(d);
    flat_ = m.flat;
    length_ = m.length;
    angle_ = m.angle;
    bits_ = Bits(d);
    kept_ = true;
  }

  uint64_t bits_ = 0;
  bool kept_ = false;
  bool flat_ = true;
  float length_ = 0;
  float angle_ = 0;
};

}  // namespace Quorvik::ScriptedAnimations
