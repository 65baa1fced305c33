// Compiled once per instruction set (foreach_target re-includes this file); see
// particle_kernels.h. The code is written on the compiler's vector types, which each build
// encodes with its own instructions (wider sets add registers and three-operand forms). Nothing
// here may be fused into multiply-adds: the build is made without contraction.
#ifndef HWY_BROKEN_EMU128
#define HWY_BROKEN_EMU128 0
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "effects/particle_kernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "effects/particle_eases.h"
#include "effects/particle_kernels.h"
#include "effects/particle_lanes.h"
#include "engine/render/mesh.h"

HWY_BEFORE_NAMESPACE();
namespace Quorvik::Particles {
namespace HWY_NAMESPACE {
namespace {

using kiln::Color;
using kiln::Vector3;

// The kernels' constants, each in all four lanes. They are read from memory through a pointer
// the compiler does not see into, so that the arithmetic takes each as its operand: a constant
// it knows it would first load or spread from one float into a register, one instruction more.
struct alignas(16) KernelConstants {
  EaseConstants ease;
  Lanes stepScale, fadeStart, fadeRise, one, youngest, quadScale, half;
};
constexpr KernelConstants kConstants{kEaseConstants, Splat(0.02f), Splat(1.5f), Splat(-1.5f), Splat(1),
                                     Splat(-0.5f),   Splat(0.15f), Splat(0.5f)};

[[gnu::always_inline]] inline const KernelConstants& Constants() {
  const KernelConstants* k = &kConstants;
  asm("" : "+r"(k));
  return *k;
}

// The frame's motion, one value in all lanes.
struct Motion {
  Lanes pull, startSpeed, speedRise, ageing, step, pushX, pushY;
};

// Lane i of v in every lane.
template <int i>
[[gnu::always_inline]] inline Lanes Spread(Lanes v) {
  return __builtin_shufflevector(v, v, i, i, i, i);
}

// The frame's first eight values in two loads, each then spread over the lanes by a shuffle.
[[gnu::always_inline]] inline Motion MotionOf(const ParticleFrame& f) {
  static_assert(offsetof(ParticleFrame, pull) == 0 && offsetof(ParticleFrame, step) == sizeof(Lanes));
  const char* bytes = reinterpret_cast<const char*>(&f);
  Lanes head, next;
  std::memcpy(&head, bytes, sizeof head);                  // pull, startSpeed, speedRise, ageing
  std::memcpy(&next, bytes + sizeof head, sizeof next);    // step, pushX, pushY, startSize
  return {Spread<0>(head), Spread<1>(head), Spread<2>(head), Spread<3>(head),
          Spread<0>(next), Spread<1>(next), Spread<2>(next)};
}

// Moves and ages the first m (1 to 4) particles of a block by the eases of their last age,
// fading them out unless Fades is false, and gives them the eases of their new age from the
// polynomials. Lanes past the m-th keep their age. True for the usual block, every age from -0.5
// to under 1 (unused lanes stay at 0): its eases are right and all its particles live on.
// Otherwise EndFar finishes the block.
template <bool Fades>
[[gnu::always_inline]] inline bool MoveNear(ParticleBlock& b, size_t m, const Motion& mo) {
  const KernelConstants& k = Constants();
  const Lanes e = b.easeIn;
  b.vy = b.vy - mo.pull;
  const Lanes s = mo.startSpeed + mo.speedRise * e;  // LerpUnclamped(start, end, e)
  b.px += mo.step * (b.vx + mo.pushX * s) * k.stepScale;
  b.py += mo.step * (b.vy + mo.pushY * s) * k.stepScale;
  const LaneMask used = LaneMask{0, 1, 2, 3} < static_cast<int>(m);
  b.life = m == 4 ? b.life + mo.ageing : (used ? b.life + mo.ageing : b.life);
  if (Fades) b.a = Clamp01(k.fadeStart + k.fadeRise * e, k.one);  // LerpUnclamped(1.5, 0, e)
  NearEasesOf(b.life, b.easeIn, b.easeOut, k.ease);
  return All((b.life < k.one) & (b.life >= k.youngest));
}

// The rest of a block that MoveNear did not pass: the library's eases for the ages outside the
// polynomials' range, and false when one of its first m particles lived out its time. Out of
// line, so that the usual frame keeps its values in registers and needs no stack for them.
[[gnu::noinline, gnu::cold]] bool EndFar(ParticleBlock& b, size_t m) {
  MendFarEases(b.life, b.easeIn, b.easeOut);
  const LaneMask used = LaneMask{0, 1, 2, 3} < static_cast<int>(m);
  return All((b.life < 1.0f) | ~used);
}

// MoveNear and EndFar: false when one of the m particles lived out its time.
template <bool Fades>
[[gnu::always_inline]] inline bool MoveLanes(ParticleBlock& b, size_t m, const Motion& mo) {
  return MoveNear<Fades>(b, m, mo) || EndFar(b, m);
}

// How the quads of a frame are drawn: their size at easeOut 0 and its rise to easeOut 1, and
// their reach along x and y for each unit of size.
struct Look {
  Lanes startSize, sizeRise, reachX, reachY;
};

[[gnu::always_inline]] inline Look LookOf(const ParticleFrame& f) {
  return {Splat(f.startSize), Splat(f.sizeRise), Splat(f.reachX), Splat(f.reachY)};
}

// The corners of a block's quads, one vector per corner value: the centre less and plus the
// reach times the quad's size.
struct Corners {
  Lanes x0, y0, x1, y1;
};

[[gnu::always_inline]] inline Corners CornersOf(const ParticleBlock& b, const Look& look) {
  const Lanes q = (look.startSize + look.sizeRise * b.easeOut) * b.size * Constants().quadScale;
  const Lanes qx = look.reachX * q, qy = look.reachY * q;
  return {b.px - qx, b.py - qy, b.px + qx, b.py + qy};
}

// The four vertices of an unmoved quad with corners c = {x0, y0, x1, y1}, all at z 0, written
// as three runs of four floats.
[[gnu::always_inline]] inline void WriteQuad(Vector3* v, Lanes c) {
  const Lanes zero{};
  const Lanes high = __builtin_shufflevector(c, zero, 2, 3, 4, 4);      // x1 y1 0  0
  const Lanes first = __builtin_shufflevector(c, high, 0, 1, 6, 4);     // x0 y0 0  x1
  const Lanes second = __builtin_shufflevector(first, c, 1, 2, 4, 7);   // y0 0  x0 y1
  const Lanes third = __builtin_shufflevector(high, high, 2, 0, 1, 2);  // 0  x1 y1 0
  static_assert(sizeof(Vector3) == 12);
  float* out = &v->x;
  StoreLanes(out, first);
  StoreLanes(out + 4, second);
  StoreLanes(out + 8, third);
}

// The quads of an unmoved mesh and their bounds. The box takes the least and the greatest
// corners in any order: a least value is one float, to the bit, unless it is a zero (+0 and -0
// are equal) or a NaN hides among the corners; for those RecalculateBounds decides, which adds
// the vertices in their order. The corners' sum is NaN or infinite when one of them is; when it
// is not, the box of the first quad alone is its corners themselves.
struct Quads {
  Vector3* v;
  Color* col;
  Lanes lo, hi, sum;

  // Takes the least, greatest and summed corners of quads from k on into the box, which the
  // first quads (k 0) start.
  [[gnu::always_inline]] void Take(size_t k, Lanes least, Lanes most, Lanes total) {
    lo = k == 0 ? least : Min(least, lo);
    hi = k == 0 ? most : Max(most, hi);
    sum = k == 0 ? total : sum + total;
  }

  // Quad k with corners c = {x0, y0, x1, y1}.
  [[gnu::always_inline]] void Add(size_t k, Lanes c, Lanes colour) {
    WriteQuad(v + 4 * k, c);
    Color* tint = col + 4 * k;
    for (size_t i = 0; i < 4; ++i) StoreLanes(tint + i, colour);
    Take(k, c, c, c);
  }

  // Quads k to k + 3, the corners of each in one lane, in runs across all four. Each group of
  // runs is stored as soon as it is turned, so that few values wait in registers.
  [[gnu::always_inline]] void AddFour(size_t k, const Corners& c, const Lanes colour[4]) {
    const Lanes zero{};
    float* out = &v[4 * k].x;
    const auto store = [out](size_t at, Lanes q0, Lanes q1, Lanes q2, Lanes q3) {
      Transpose(q0, q1, q2, q3);
      StoreLanes(out + at, q0);
      StoreLanes(out + at + 12, q1);
      StoreLanes(out + at + 24, q2);
      StoreLanes(out + at + 36, q3);
    };
    store(0, c.x0, c.y0, zero, c.x1);  // x0 y0 0  x1 of each quad
    store(4, c.y0, zero, c.x0, c.y1);  // y0 0  x0 y1
    store(8, zero, c.x1, c.y1, zero);  // 0  x1 y1 0
    static_assert(sizeof(Color) == sizeof(Lanes));
    Color* tint = col + 4 * k;
    for (size_t i = 0; i < 16; ++i) StoreLanes(tint + i, colour[i / 4]);
    // The least and greatest x and y of each quad, packed as {x y x y} as Add keeps them.
    const Lanes minX = Min(c.x0, c.x1), minY = Min(c.y0, c.y1);
    const Lanes maxX = Max(c.x0, c.x1), maxY = Max(c.y0, c.y1);
    Take(k, Min(__builtin_shufflevector(minX, minY, 0, 4, 1, 5), __builtin_shufflevector(minX, minY, 2, 6, 3, 7)),
         Max(__builtin_shufflevector(maxX, maxY, 0, 4, 1, 5), __builtin_shufflevector(maxX, maxY, 2, 6, 3, 7)),
         (c.x0 + c.x1) + (c.y0 + c.y1));
  }

  // The bounds of the quads added (at least one), or false when RecalculateBounds must decide.
  [[gnu::always_inline]] bool Bounds(kiln::Bounds& b) const {
    const Lanes least = Min(lo, __builtin_shufflevector(lo, lo, 2, 3, 0, 1));  // x y x y
    const Lanes most = Max(hi, __builtin_shufflevector(hi, hi, 2, 3, 0, 1));
    const Lanes ends = __builtin_shufflevector(least, most, 0, 1, 4, 5);      // min x, y, max x, y
    const Lanes finite = sum - sum;                                           // 0 unless not finite
    if (!All((ends != 0.0f) & (finite == 0.0f))) return false;
    // Bounds::SetMinMax of {min x, min y, 0} and {max x, max y, 0}, both sums in one run.
    const Lanes other = __builtin_shufflevector(ends, ends, 2, 3, 0, 1);  // max x, y, min x, y
    const Lanes half = __builtin_shufflevector(ends + other, other - ends, 0, 1, 4, 5) * Constants().half;
    b.center = {half[0], half[1], 0};
    b.extents = {half[2], half[3], 0};
    return true;
  }

  // Gives the mesh the bounds of the quads added (at least one).
  [[gnu::always_inline]] void SetBounds(kiln::Mesh& mesh) const {
    kiln::Bounds b;
    if (Bounds(b))
      mesh.SetBounds(b);
    else
      mesh.RecalculateBounds();
  }
};

// The quads of the first m (1 to 4) particles of a block as quads k onwards.
[[gnu::always_inline]] inline void DrawLanes(const ParticleBlock& b, size_t m, size_t k, const Look& look,
                                             Quads& quads) {
  const Corners c = CornersOf(b, look);
  Lanes colour[4] = {b.r, b.g, b.b, b.a};
  Transpose(colour[0], colour[1], colour[2], colour[3]);
  if (m == 4) {
    quads.AddFour(k, c, colour);
    return;
  }
  Lanes corner[4] = {c.x0, c.y0, c.x1, c.y1};
  Transpose(corner[0], corner[1], corner[2], corner[3]);
  for (size_t j = 0; j < m; ++j) quads.Add(k + j, corner[j], colour[j]);
}

template <bool Fades>
bool MoveBlocks(ParticleBlock* blocks, size_t count, const ParticleFrame& f) {
  const Motion mo = MotionOf(f);
  bool livedOut = false;
  for (size_t k = 0; k < count; k += 4) livedOut |= !MoveLanes<Fades>(blocks[k / 4], std::min<size_t>(4, count - k), mo);
  return !livedOut;
}

// The quads of the first m particles of one block, and the mesh's bounds.
[[gnu::always_inline]] inline void DrawBlock(const ParticleBlock& b, size_t m, const ParticleFrame& f, Vector3* v,
                                             Color* col, kiln::Mesh& mesh) {
  Quads quads{v, col};
  DrawLanes(b, m, 0, LookOf(f), quads);
  quads.SetBounds(mesh);
}

// A block MoveNear did not pass: EndFar, then the quads unless one lived out its time.
[[gnu::noinline, gnu::cold]] bool EndFarAndDraw(ParticleBlock& b, size_t m, const ParticleFrame& f, Vector3* v,
                                                Color* col, kiln::Mesh& mesh) {
  if (!EndFar(b, m)) return false;
  DrawBlock(b, m, f, v, col, mesh);
  return true;
}

// Compiled for each block size M, so that the lanes used and the quads drawn are known to the
// compiler (the m it is called with is M).
template <bool Fades, size_t M>
bool MoveAndDrawBlock(ParticleBlock& b, size_t, const ParticleFrame& f, Vector3* v, Color* col, kiln::Mesh& mesh) {
  if (!MoveNear<Fades>(b, M, MotionOf(f))) [[unlikely]]
    return EndFarAndDraw(b, M, f, v, col, mesh);
  DrawBlock(b, M, f, v, col, mesh);
  return true;
}

template <bool Fades>
constexpr MoveAndDrawKernels kMoveAndDraw{&MoveAndDrawBlock<Fades, 1>, &MoveAndDrawBlock<Fades, 2>,
                                          &MoveAndDrawBlock<Fades, 3>, &MoveAndDrawBlock<Fades, 4>};

}  // namespace

bool MoveParticlesVector(ParticleBlock* blocks, size_t count, const ParticleFrame& f) {
  return f.fades ? MoveBlocks<true>(blocks, count, f) : MoveBlocks<false>(blocks, count, f);
}

void DrawParticlesVector(const ParticleBlock* blocks, size_t n, const ParticleFrame& f, Vector3* v, Color* col,
                         kiln::Mesh& mesh) {
  const Look look = LookOf(f);
  Quads quads{v, col};
  for (size_t k = 0; k < n; k += 4) DrawLanes(blocks[k / 4], std::min<size_t>(4, n - k), k, look, quads);
  quads.SetBounds(mesh);
}

const MoveAndDrawKernels* MoveAndDrawFading() { return &kMoveAndDraw<true>; }
const MoveAndDrawKernels* MoveAndDrawSteady() { return &kMoveAndDraw<false>; }

const char* ParticleKernelsName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace Quorvik::Particles
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "engine/math/vector_dispatch.h"

namespace Quorvik::Particles {

HWY_EXPORT(MoveParticlesVector);
HWY_EXPORT(DrawParticlesVector);
HWY_EXPORT(ParticleKernelsName);
HWY_EXPORT(MoveAndDrawFading);
HWY_EXPORT(MoveAndDrawSteady);

namespace {
// The kernels of the build at a dispatch index.
ParticleKernels KernelsAt(size_t index) {
  return {HWY_DISPATCH_TABLE(ParticleKernelsName)[index](), HWY_DISPATCH_TABLE(MoveParticlesVector)[index],
          HWY_DISPATCH_TABLE(DrawParticlesVector)[index], HWY_DISPATCH_TABLE(MoveAndDrawFading)[index](),
          HWY_DISPATCH_TABLE(MoveAndDrawSteady)[index]()};
}
// The machine's widest build, picked once while the library loads: a frame's call then costs
// one jump through a pointer.
ParticleKernels Choose() {
  hwy::GetChosenTarget().Update(hwy::SupportedTargets());
  return KernelsAt(hwy::GetChosenTarget().GetIndex());
}
const ParticleKernels kChosen = Choose();
}  // namespace

bool MoveParticles(ParticleBlock* blocks, size_t count, const ParticleFrame& f) {
  return kChosen.move(blocks, count, f);
}

void DrawParticles(const ParticleBlock* blocks, size_t n, const ParticleFrame& f, kiln::Vector3* v, kiln::Color* col,
                   kiln::Mesh& mesh) {
  kChosen.draw(blocks, n, f, v, col, mesh);
}

const MoveAndDrawKernels& MoveAndDrawKernelsFor(bool fades) {
  return fades ? *kChosen.moveAndDrawFading : *kChosen.moveAndDrawSteady;
}

const char* ParticleKernelsChosen() { return kChosen.name; }

std::vector<ParticleKernels> ParticleKernelsForTest() {
  std::vector<ParticleKernels> kernels;
  for (int64_t target : hwy::SupportedAndGeneratedTargets()) kernels.push_back(KernelsAt(kiln::DispatchIndex(target)));
  return kernels;
}

}  // namespace Quorvik::Particles
#endif  // HWY_ONCE
