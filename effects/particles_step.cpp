// The frame of ParticlesController (its Update): the emission, then every particle moves and
// ages, the living ones close up in their order and take their eases, and the quads of the
// first 50 go into the mesh with their bounds.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "effects/particles_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"

namespace Quorvik::Particles {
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

// What moves every particle of an effect in a frame, worked out once.
struct Motion {
  float pull;        // fall times gravity, taken from the vertical velocity
  float startSpeed;  // the push speed at easeIn 0 ...
  float speedRise;   // ... and its rise to easeIn 1
  float ageing, step, pushX, pushY;
};

// Moves and ages one particle (fading it out unless Fades is false); false when it has lived
// out its time.
template <bool Fades>
inline bool Move(CustomParticle& p, const Motion& m) {
  const float e = p.easeIn;
  const float vy = p.velocity.y - m.pull;
  p.velocity.y = vy;
  const float s = m.startSpeed + m.speedRise * e;  // LerpUnclamped(start, end, e)
  p.position.x += m.step * (p.velocity.x + m.pushX * s) * 0.02f;
  p.position.y += m.step * (vy + m.pushY * s) * 0.02f;
  const float life = p.lifeTime + m.ageing;
  p.lifeTime = life;
  if (Fades) p.color.a = Mathf::Clamp01(Mathf::LerpUnclamped(1.5f, 0, e));
  return life < 1;
}

// Moves every particle and closes up the living ones in their order.
template <bool Fades>
size_t MoveAll(CustomParticle* parts, size_t n, const Motion& m) {
  size_t k = 0;
  while (k < n && Move<Fades>(parts[k], m)) ++k;  // up to the first that ends, nothing moves up
  size_t kept = k;
  for (++k; k < n; ++k)
    if (Move<Fades>(parts[k], m)) parts[kept++] = parts[k];
  return kept;
}

// Gives the particles their eases, four at a time.
void GiveEases(CustomParticle* parts, size_t n) {
  for (size_t k = 0; k < n; k += 4) {
    const size_t m = std::min<size_t>(4, n - k);
    EaseLanes t{};
    for (size_t j = 0; j < m; ++j) t[j] = parts[k + j].lifeTime;
    EaseLanes in, out;
    EasesOf(t, in, out);
    for (size_t j = 0; j < m; ++j) {
      parts[k + j].easeIn = in[j];
      parts[k + j].easeOut = out[j];
    }
  }
}

// Four float lanes on the compiler's vector types (SSE here, NEON on phones): each lane is
// rounded exactly as the same scalar operation.
using Lanes = float __attribute__((vector_size(16)));

// std::min(b, a) in each lane: a when a < b, else b (NaN and equal zeros give b).
inline Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }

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
  std::memcpy(out, &first, 16);
  std::memcpy(out + 4, &second, 16);
  std::memcpy(out + 8, &third, 16);
}

// Writes the quads and colours of the first n particles for a mesh drawn unmoved, and returns
// their bounds. Corners 1 and 2 of a quad repeat the x and y values of corners 0 and 3, and all
// corners lie at z 0: corners 0 and 3 alone move the box, exactly as all four would, in the
// order RecalculateBounds takes them. The box keeps {min x, min y, -max x, -max y}, so that one
// lane-wise minimum moves all four sides: min(-a, -b) is -max(a, b), to the bit, for the same
// choice between a and b.
kiln::Bounds WriteQuads(const CustomParticle* parts, size_t n, Vector3* v, Color* col, const TypeRow& row,
                        const std::array<float, 4>& reachXY) {
  // The corners are the centre plus the reach times the quad's size: q * -f is -(q * f) to the
  // bit, and x + -h is x - h.
  Lanes reach;
  std::memcpy(&reach, reachXY.data(), sizeof reach);
  const float startSize = row.startSize, sizeRise = row.endSize - row.startSize;
  // Writes particle k's quad and colours; gives {x0 y0 -x0 -y0} and {x1 y1 -x1 -y1}.
  auto quad = [&](size_t k, Lanes& low, Lanes& high) {
    const CustomParticle& p = parts[k];
    const float q = (startSize + sizeRise * p.easeOut) * p.size * 0.15f;
    const Lanes centre{p.position.x, p.position.y, p.position.x, p.position.y};
    const Lanes c = centre + reach * q;  // x0 y0 x1 y1
    WriteQuad(v + 4 * k, c);
    Color* out = col + 4 * k;
    out[0] = out[1] = out[2] = out[3] = p.color;
    const Lanes flipped = -c;
    low = __builtin_shufflevector(c, flipped, 0, 1, 4, 5);
    high = __builtin_shufflevector(c, flipped, 2, 3, 6, 7);
  };
  Lanes low, high;
  quad(0, low, high);
  Lanes box = Min(high, low);  // the box of the first quad's corner 0, moved by both corners
  for (size_t k = 1; k < n; ++k) {
    quad(k, low, high);
    box = Min(high, Min(low, box));
  }
  // Bounds::SetMinMax of {min x, min y, 0} and {max x, max y, 0}, both sums in one run.
  const Lanes mn = __builtin_shufflevector(box, box, 0, 1, 0, 1);
  const Lanes mx = -__builtin_shufflevector(box, box, 2, 3, 2, 3);
  const Lanes half = __builtin_shufflevector(mn + mx, mx - mn, 0, 1, 6, 7) * 0.5f;
  kiln::Bounds bounds;
  bounds.center = {half[0], half[1], 0};
  bounds.extents = {half[2], half[3], 0};
  return bounds;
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
  if (particles_.empty() && meshEmptied_) return;
  const int i = TypeIndex();
  // Loop invariants, hoisted without changing how any value is rounded.
  const TypeRow& row = Row(i);
  const float fall = 2 * dt * speed;
  const Motion motion{fall * row.gravity,
                      row.startSpeed,
                      row.endSpeed - row.startSpeed,
                      dt * speed / row.lifeTime,
                      speed * dt,
                      speed * direction.x,
                      speed * direction.y};
  const size_t n = particles_.size();
  size_t kept = 0;
  if (n) kept = type != CustomParticleTypes::Snow ? MoveAll<true>(particles_.data(), n, motion)
                                                  : MoveAll<false>(particles_.data(), n, motion);
  if (kept) GiveEases(particles_.data(), kept);
  if (kept != n) particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(kept), particles_.end());
  if (mesh_) BuildMesh(kept);
}

[[gnu::always_inline]] inline void ParticlesController::BuildMesh(size_t alive) {
  kiln::Mesh& mesh = *mesh_;
  // Only the first 50 particles in creation order are drawn. The mesh holds exactly the drawn
  // quads (its vectors keep the room they grew to), so a quad that is not drawn has no vertices
  // at all and the bounds are those of the live particles.
  const size_t drawn = std::min(alive, static_cast<size_t>(kMaxQuads));
  std::vector<Vector3>& verts = mesh.vertices;
  if (verts.size() != 4 * drawn) Resize(mesh, drawn);
  meshEmptied_ = drawn == 0;
  if (drawn == 0) {
    mesh.RecalculateBounds();
    return;
  }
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
  const CustomParticle* parts = particles_.data();
  Vector3* v = verts.data();
  Color* col = mesh.colors.data();
  if (!toLocalIdentity_) {
    WriteMovedQuads(parts, drawn, v, col);
    mesh.RecalculateBounds();
    return;
  }
  mesh.SetBounds(WriteQuads(parts, drawn, v, col, Row(TypeIndex()), reach_));
}

void ParticlesController::TakeToLocal(const kiln::Transform& self) {
  toLocalVersion_ = self.version();
  toLocalIdentity_ = self.position() == Vector3() && self.rotation() == kiln::Quaternion::identity() &&
                     self.lossyScale() == Vector3::one();
  toLocal_ = toLocalIdentity_ ? kiln::Matrix4x4::identity() : self.worldToLocalMatrix();
}

void ParticlesController::WriteMovedQuads(const CustomParticle* parts, size_t n, Vector3* v, Color* col) const {
  const TypeRow& row = Row(TypeIndex());
  for (size_t k = 0; k < n; ++k, v += 4, col += 4) {
    const CustomParticle& p = parts[k];
    float q = Mathf::LerpUnclamped(row.startSize, row.endSize, p.easeOut) * p.size * 0.15f;
    float qx = q * reach_[2], qy = q * reach_[3];
    float x0 = p.position.x - qx, x1 = p.position.x + qx, y0 = p.position.y - qy, y1 = p.position.y + qy;
    v[0] = toLocal_.MultiplyPoint({x0, y0, 0}), v[1] = toLocal_.MultiplyPoint({x1, y0, 0});
    v[2] = toLocal_.MultiplyPoint({x0, y1, 0}), v[3] = toLocal_.MultiplyPoint({x1, y1, 0});
    col[0] = col[1] = col[2] = col[3] = p.color;
  }
}

}  // namespace Quorvik::Particles
