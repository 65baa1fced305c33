// The particles of an effect as the frame keeps them: four side by side in a block, one field of
// all four in each vector, so that a frame moves, ages and draws four with each operation. Lanes
// past the last particle start as zeros and stay at age 0 (their other fields are not used).
#pragma once

#include <initializer_list>

#include "effects/particle_lanes.h"
#include "engine/core/math.h"

namespace Quorvik::Particles {

// One particle as a value.
class CustomParticle {
 public:
  kiln::Vector2 position;
  kiln::Vector2 velocity;
  kiln::Color color = kiln::Color::white();
  float lifeTime = 0;
  float size = 1;
  // EaseIn and EaseOut of lifeTime, kept by the controller whenever lifeTime changes.
  float easeIn = 0;
  float easeOut = 0;
  CustomParticle() = default;
  CustomParticle(kiln::Vector2 p, kiln::Vector2 v, float s, kiln::Color c) : position(p), velocity(v), color(c), size(s) {}
};

// A block fills three cache lines of its own.
struct alignas(64) ParticleBlock {
  Lanes px{}, py{}, vx{}, vy{};
  Lanes r{}, g{}, b{}, a{};
  Lanes life{}, size{}, easeIn{}, easeOut{};

  CustomParticle Get(int k) const {
    CustomParticle p({px[k], py[k]}, {vx[k], vy[k]}, size[k], {r[k], g[k], b[k], a[k]});
    p.lifeTime = life[k];
    p.easeIn = easeIn[k];
    p.easeOut = easeOut[k];
    return p;
  }
  void Set(int k, const CustomParticle& p) {
    px[k] = p.position.x, py[k] = p.position.y, vx[k] = p.velocity.x, vy[k] = p.velocity.y;
    r[k] = p.color.r, g[k] = p.color.g, b[k] = p.color.b, a[k] = p.color.a;
    life[k] = p.lifeTime, size[k] = p.size, easeIn[k] = p.easeIn, easeOut[k] = p.easeOut;
  }
  // Lane `to` takes lane k of `from` (which may be this block).
  void CopyLane(int to, const ParticleBlock& from, int k) {
    px[to] = from.px[k], py[to] = from.py[k], vx[to] = from.vx[k], vy[to] = from.vy[k];
    r[to] = from.r[k], g[to] = from.g[k], b[to] = from.b[k], a[to] = from.a[k];
    life[to] = from.life[k], size[to] = from.size[k], easeIn[to] = from.easeIn[k], easeOut[to] = from.easeOut[k];
  }
  // Lanes d (1 to 3) onwards move down by d; lanes from `kept` on become zeros.
  void DropFirst(int d, int kept) {
    const LaneMask keep = LaneMask{0, 1, 2, 3} < kept;
    if (d == 1) ShiftDown<1>(keep);
    else if (d == 2) ShiftDown<2>(keep);
    else ShiftDown<3>(keep);
  }
  // Lane k back to zeros.
  void Clear(int k) {
    for (Lanes* field : {&px, &py, &vx, &vy, &r, &g, &b, &a, &life, &size, &easeIn, &easeOut}) (*field)[k] = 0;
  }

 private:
  template <int d>
  void ShiftDown(LaneMask keep) {
    const Lanes zero{};
    for (Lanes* field : {&px, &py, &vx, &vy, &r, &g, &b, &a, &life, &size, &easeIn, &easeOut})
      *field = keep ? __builtin_shufflevector(*field, zero, d, d + 1, d + 2, d + 3) : zero;
  }
};

}  // namespace Quorvik::Particles
