// The frame of ParticlesController (its Update): the emission; the particles move and age, a
// block of four at a time, and take the eases of their new age; those that lived out their time
// drop out; the first 50 go into the mesh as quads, with their bounds.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "effects/particle_eases.h"
#include "effects/particle_lanes.h"
#include "effects/particles_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"

namespace Quorvik::Particles {

// What moves every particle of an effect in a frame, one value in all lanes, worked out once
// (hoisted without changing how any value is rounded).
struct ParticleMotion {
  Lanes pull;        // fall times gravity, taken from the vertical velocity
  Lanes startSpeed;  // the push speed at easeIn 0 ...
  Lanes speedRise;   // ... and its rise to easeIn 1
  Lanes ageing, step, pushX, pushY;
};

namespace {

using kiln::Color;
using kiln::Mathf;
using kiln::Vector2;
using kiln::Vector3;

// The per-type values a frame reads, one row per type, side by side and local to this file (the
// class's own tables are reached through the library's symbol table, one look-up each).
struct TypeRow {
  float spawnTime, gravity, startSpeed, endSpeed, lifeTime, startSize, endSize;
};
using PC = ParticlesController;
constexpr std::array<TypeRow, 10> kRows = [] {
  std::array<TypeRow, 10> rows{};
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = {PC::particleSpawnTimes[i], PC::particleGravity[i],   PC::particleStartSpeed[i],
               PC::particleEndSpeed[i],   PC::particleLifeTime[i],  PC::particleStartSizes[i],
               PC::particleEndSizes[i]};
  return rows;
}();
inline const TypeRow& Row(int type) { return kRows[static_cast<size_t>(type)]; }


// Moves and ages the first m (1 to 4) particles of a block by the eases of their last age,
// fading them out unless Fades is false, and gives them the eases of their new age. Lanes past
// the m-th keep their age. Returns false when one of the m lived out its time. One block per
// call: the frame's values are read where they are used instead of being held across blocks,
// which 16 vector registers cannot do.
template <bool Fades>
[[gnu::always_inline]] inline bool MoveLanes(ParticleBlock& b, size_t m, const ParticleMotion& mo) {
  const Lanes e = b.easeIn;
  b.vy = b.vy - mo.pull;
  const Lanes s = mo.startSpeed + mo.speedRise * e;  // LerpUnclamped(start, end, e)
  b.px += mo.step * (b.vx + mo.pushX * s) * 0.02f;
  b.py += mo.step * (b.vy + mo.pushY * s) * 0.02f;
  const LaneMask used = LaneMask{0, 1, 2, 3} < static_cast<int>(m);
  b.life = m == 4 ? b.life + mo.ageing : (used ? b.life + mo.ageing : b.life);
  if (Fades) b.a = Clamp01(1.5f + -1.5f * e);  // LerpUnclamped(1.5, 0, e)
  NearEasesOf(b.life, b.easeIn, b.easeOut);
  // One test for the usual block: every age from -0.5 to under 1 (unused lanes stay at 0).
  if (All((b.life < 1.0f) & (b.life >= -0.5f))) return true;
  MendFarEases(b.life, b.easeIn, b.easeOut);
  return All((b.life < 1.0f) | ~used);
}

template <bool Fades>
[[gnu::noinline]] bool MoveBlock(ParticleBlock& b, size_t m, const ParticleMotion& mo) {
  return MoveLanes<Fades>(b, m, mo);
}

// How the quads of a frame are drawn: their size at easeOut 0 and its rise to easeOut 1, and
// their reach along x and y for each unit of size.
struct Look {
  Lanes startSize, sizeRise, reachX, reachY;
};

inline Look LookOf(const TypeRow& row, const std::array<float, 4>& reach) {
  return {Splat(row.startSize), Splat(row.endSize - row.startSize), Splat(reach[2]), Splat(reach[3])};
}

// The corners of a block's quads, one vector per corner value: the centre less and plus the
// reach times the quad's size.
struct Corners {
  Lanes x0, y0, x1, y1;
};

inline Corners CornersOf(const ParticleBlock& b, const Look& look) {
  const Lanes q = (look.startSize + look.sizeRise * b.easeOut) * b.size * 0.15f;
  const Lanes qx = look.reachX * q, qy = look.reachY * q;
  return {b.px - qx, b.py - qy, b.px + qx, b.py + qy};
}

// The four vertices of an unmoved quad with corners c = {x0, y0, x1, y1}, all at z 0, written
// as three runs of four floats.
inline void WriteQuad(Vector3* v, Lanes c) {
  const Lanes zero{};
  const Lanes high = __builtin_shufflevector(c, zero, 2, 3, 4, 4);        // x1 y1 0  0
  const Lanes first = __builtin_shufflevector(c, high, 0, 1, 6, 4);       // x0 y0 0  x1
  const Lanes second = __builtin_shufflevector(first, c, 1, 2, 4, 7);     // y0 0  x0 y1
  const Lanes third = __builtin_shufflevector(high, high, 2, 0, 1, 2);    // 0  x1 y1 0
  static_assert(sizeof(Vector3) == 12);
  float* out = &v->x;
  StoreLanes(out, first);
  StoreLanes(out + 4, second);
  StoreLanes(out + 8, third);
}

// The quads of an unmoved mesh and their bounds. The box takes the least and the greatest
// corners in any order: a least value is one float, to the bit, unless it is a zero (+0 and -0
// are equal) or a NaN hides among the corners; for those RecalculateBounds decides, which adds
// the vertices in their order. The corners' sum is NaN or infinite when one of them is.
struct Quads {
  Vector3* v;
  Color* col;
  Lanes lo = Splat(__builtin_inff()), hi = Splat(-__builtin_inff()), sum{};

  // Quad k with corners c = {x0, y0, x1, y1}.
  void Add(size_t k, Lanes c, Lanes colour) {
    WriteQuad(v + 4 * k, c);
    Color* tint = col + 4 * k;
    for (size_t i = 0; i < 4; ++i) StoreLanes(tint + i, colour);
    lo = Min(c, lo);
    hi = Max(c, hi);
    sum += c;
  }

  // Quads k to k + 3, the corners of each in one lane, in runs across all four.
  void AddFour(size_t k, const Corners& c, const Lanes colour[4]) {
    const Lanes zero{};
    Lanes a0 = c.x0, a1 = c.y0, a2 = zero, a3 = c.x1;  // x0 y0 0  x1 of each
    Lanes b0 = c.y0, b1 = zero, b2 = c.x0, b3 = c.y1;  // y0 0  x0 y1
    Lanes d0 = zero, d1 = c.x1, d2 = c.y1, d3 = zero;  // 0  x1 y1 0
    Transpose(a0, a1, a2, a3);
    Transpose(b0, b1, b2, b3);
    Transpose(d0, d1, d2, d3);
    float* out = &v[4 * k].x;
    const Lanes runs[12] = {a0, b0, d0, a1, b1, d1, a2, b2, d2, a3, b3, d3};
    for (size_t i = 0; i < 12; ++i) StoreLanes(out + 4 * i, runs[i]);
    static_assert(sizeof(Color) == sizeof(Lanes));
    Color* tint = col + 4 * k;
    for (size_t i = 0; i < 16; ++i) StoreLanes(tint + i, colour[i / 4]);
    // The least and greatest x and y of each quad, packed as {x y x y} as Add keeps them.
    const Lanes minX = Min(c.x0, c.x1), minY = Min(c.y0, c.y1);
    const Lanes maxX = Max(c.x0, c.x1), maxY = Max(c.y0, c.y1);
    lo = Min(Min(__builtin_shufflevector(minX, minY, 0, 4, 1, 5), __builtin_shufflevector(minX, minY, 2, 6, 3, 7)), lo);
    hi = Max(Max(__builtin_shufflevector(maxX, maxY, 0, 4, 1, 5), __builtin_shufflevector(maxX, maxY, 2, 6, 3, 7)), hi);
    sum += (c.x0 + c.x1) + (c.y0 + c.y1);
  }

  // Gives the mesh the bounds of the quads added (at least one).
  void SetBounds(kiln::Mesh& mesh) const {
    kiln::Bounds b;
    if (Bounds(b))
      mesh.SetBounds(b);
    else
      mesh.RecalculateBounds();
  }

  // The bounds of the quads added (at least one), or false when RecalculateBounds must decide.
  bool Bounds(kiln::Bounds& b) const {
    const Lanes least = Min(lo, __builtin_shufflevector(lo, lo, 2, 3, 0, 1));  // x y x y
    const Lanes most = Max(hi, __builtin_shufflevector(hi, hi, 2, 3, 0, 1));
    const Lanes ends = __builtin_shufflevector(least, most, 0, 1, 4, 5);      // min x, y, max x, y
    const Lanes finite = sum - sum;                                           // 0 unless not finite
    if (!All((ends != 0.0f) & (finite == 0.0f))) return false;
    // Bounds::SetMinMax of {min x, min y, 0} and {max x, max y, 0}, both sums in one run.
    const Lanes mn = __builtin_shufflevector(ends, ends, 0, 1, 0, 1);
    const Lanes mx = __builtin_shufflevector(ends, ends, 2, 3, 2, 3);
    const Lanes half = __builtin_shufflevector(mn + mx, mx - mn, 0, 1, 6, 7) * 0.5f;
    b.center = {half[0], half[1], 0};
    b.extents = {half[2], half[3], 0};
    return true;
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

[[gnu::noinline]] void DrawBlock(const ParticleBlock& b, size_t m, size_t k, const Look& look, Quads& quads) {
  DrawLanes(b, m, k, look, quads);
}

// Moves a block and, unless one of its particles lived out its time, draws it as the first quads.
template <bool Fades>
[[gnu::noinline]] bool MoveAndDrawBlock(ParticleBlock& b, size_t m, const ParticleMotion& mo, const Look& look,
                                        Quads& quads) {
  if (!MoveLanes<Fades>(b, m, mo)) return false;
  DrawLanes(b, m, 0, look, quads);
  return true;
}

// Gives the mesh room for exactly `quads` quads; new quads get their uvs and triangles.
[[gnu::noinline]] void Resize(kiln::Mesh& mesh, size_t quads) {
  const size_t had = mesh.vertices.size() / 4;
  std::vector<Vector2>& uvs = mesh.uv;
  std::vector<int>& tris = mesh.triangles;
  mesh.vertices.resize(4 * quads);
  mesh.colors.resize(4 * quads);
  uvs.resize(4 * quads);
  tris.resize(6 * quads);
  for (size_t k = had; k < quads; ++k) {
    uvs[4 * k] = {0, 0};
    uvs[4 * k + 1] = {1, 0};
    uvs[4 * k + 2] = {0, 1};
    uvs[4 * k + 3] = {1, 1};
    int* t = &tris[6 * k];
    int c = static_cast<int>(4 * k);
    t[0] = c, t[1] = c + 3, t[2] = c + 1;
    t[3] = c, t[4] = c + 2, t[5] = c + 3;
  }
}

}  // namespace

void ParticlesController::Update() {
  if (!Simulated()) return;
  float dt = kiln::Time::deltaTime();
  int i = TypeIndex();
  if (isPlaying) spawnTimer_ += dt * speed * amount;
  if (spawnTimer_ >= Row(i).spawnTime * 10) {
    spawnTimer_ = 0;
    SpawnParticles();
  }
  Step(dt);
}

[[gnu::always_inline]] inline void ParticlesController::Step(float dt) {
  // An idle effect (nothing alive, its mesh already emptied) has nothing to do.
  if (count_ == 0 && meshEmptied_) return;
  const TypeRow& row = Row(TypeIndex());
  const float fall = 2 * dt * speed;
  const ParticleMotion motion{Splat(fall * row.gravity),
                              Splat(row.startSpeed),
                              Splat(row.endSpeed - row.startSpeed),
                              Splat(dt * speed / row.lifeTime),
                              Splat(speed * dt),
                              Splat(speed * direction.x),
                              Splat(speed * direction.y)};
  const bool fades = type != CustomParticleTypes::Snow;
  if (count_ > 0 && count_ <= 4 && mesh_ && StepOneBlock(motion, fades)) return;
  bool livedOut = false;
  for (size_t k = 0; k < count_; k += 4) {
    const size_t m = std::min<size_t>(4, count_ - k);
    ParticleBlock& b = blocks_[k / 4];
    livedOut |= !(fades ? MoveBlock<true>(b, m, motion) : MoveBlock<false>(b, m, motion));
  }
  if (livedOut) DropLivedOut();
  if (mesh_) BuildMesh();
}

[[gnu::always_inline]] inline void ParticlesController::BuildMesh() {
  kiln::Mesh& mesh = *mesh_;
  // Only the first 50 particles in creation order are drawn. The mesh holds exactly the drawn
  // quads (its vectors keep the room they grew to), so a quad that is not drawn has no vertices
  // at all and the bounds are those of the live particles.
  const size_t drawn = std::min(count_, static_cast<size_t>(kMaxQuads));
  if (mesh.vertices.size() != 4 * drawn) Resize(mesh, drawn);
  meshEmptied_ = drawn == 0;
  if (drawn == 0) {
    mesh.RecalculateBounds();
    return;
  }
  TakeLook();
  if (!toLocalIdentity_) {
    WriteMovedQuads(drawn, mesh.vertices.data(), mesh.colors.data());
    mesh.RecalculateBounds();
    return;
  }
  const Look look = LookOf(Row(TypeIndex()), reach_);
  Quads quads{mesh.vertices.data(), mesh.colors.data()};
  for (size_t k = 0; k < drawn; k += 4) DrawBlock(blocks_[k / 4], std::min<size_t>(4, drawn - k), k, look, quads);
  quads.SetBounds(mesh);
}

// The usual effect, its few particles in one block, drawn as they move in one call. False, with
// nothing moved, when the object is moved, turned or scaled (the frame then goes the general way).
[[gnu::always_inline]] inline bool ParticlesController::StepOneBlock(const ParticleMotion& motion, bool fades) {
  kiln::Mesh& mesh = *mesh_;
  TakeLook();
  if (!toLocalIdentity_) return false;
  const size_t m = count_;
  if (mesh.vertices.size() != 4 * m) Resize(mesh, m);
  const Look look = LookOf(Row(TypeIndex()), reach_);
  Quads quads{mesh.vertices.data(), mesh.colors.data()};
  ParticleBlock& b = blocks_[0];
  const bool lives = fades ? MoveAndDrawBlock<true>(b, m, motion, look, quads)
                           : MoveAndDrawBlock<false>(b, m, motion, look, quads);
  if (!lives) {
    DropLivedOut();
    BuildMesh();
    return true;
  }
  meshEmptied_ = false;
  quads.SetBounds(mesh);
  return true;
}

void ParticlesController::TakeLook() {
  // A quad is as wide as its texture: the longer side reaches out further.
  std::array<int32_t, 2> texSize{0, 0};
  if (imageRes)
    if (const kiln::Texture2D* tex = imageRes->texture().get()) texSize = {tex->width(), tex->height()};
  if (texSize != reachSize_) {
    reachSize_ = texSize;
    float fx = 1, fy = 1;
    const float w = static_cast<float>(texSize[0]), h = static_cast<float>(texSize[1]);
    if (w > h)
      fx = w / h;
    else if (w > 0)
      fy = h / w;
    reach_ = {-fx, -fy, fx, fy};
  }
  // Positions are world coordinates; the mesh is drawn with this object's transform, so they
  // go in through its inverse (nothing changes for an object at the origin).
  const kiln::Transform* self = gameObject()->transform();
  if (self->version() != toLocalVersion_) TakeToLocal(*self);
}

void ParticlesController::TakeToLocal(const kiln::Transform& self) {
  toLocalVersion_ = self.version();
  toLocalIdentity_ = self.position() == Vector3() && self.rotation() == kiln::Quaternion::identity() &&
                     self.lossyScale() == Vector3::one();
  toLocal_ = toLocalIdentity_ ? kiln::Matrix4x4::identity() : self.worldToLocalMatrix();
}

void ParticlesController::WriteMovedQuads(size_t n, Vector3* v, Color* col) const {
  const TypeRow& row = Row(TypeIndex());
  for (size_t k = 0; k < n; ++k, v += 4, col += 4) {
    const CustomParticle p = blocks_[k / 4].Get(static_cast<int>(k % 4));
    float q = Mathf::LerpUnclamped(row.startSize, row.endSize, p.easeOut) * p.size * 0.15f;
    float qx = q * reach_[2], qy = q * reach_[3];
    float x0 = p.position.x - qx, x1 = p.position.x + qx, y0 = p.position.y - qy, y1 = p.position.y + qy;
    v[0] = toLocal_.MultiplyPoint({x0, y0, 0}), v[1] = toLocal_.MultiplyPoint({x1, y0, 0});
    v[2] = toLocal_.MultiplyPoint({x0, y1, 0}), v[3] = toLocal_.MultiplyPoint({x1, y1, 0});
    col[0] = col[1] = col[2] = col[3] = p.color;
  }
}

}  // namespace Quorvik::Particles
