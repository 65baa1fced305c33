// The frame of ParticlesController (its Update): the lines it will reach asked for at once; the
// emission; the particles move and age, a block of four at a time, and take the eases of their
// new age; those that lived out their time drop out; the first 50 go into the mesh as quads, with
// their bounds. The blocks' own work is done by the kernels of particle_kernels.h.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "effects/particle_kernels.h"
#include "effects/particles_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/prefetch.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"

namespace Quorvik::Particles {

namespace {

using kiln::Color;
using kiln::Mathf;
using kiln::Vector2;
using kiln::Vector3;

// The per-type values a frame reads, one row per type, side by side and local to this file (the
// class's own tables are reached through the library's symbol table, one look-up each). A batch
// spawns when the spawn timer reaches spawnAt, ten times the type's spawn time.
struct TypeRow {
  float spawnAt, gravity, startSpeed, endSpeed, lifeTime, startSize, endSize;
};
using PC = ParticlesController;
constexpr std::array<TypeRow, 10> kRows = [] {
  std::array<TypeRow, 10> rows{};
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = {PC::particleSpawnTimes[i] * 10, PC::particleGravity[i],   PC::particleStartSpeed[i],
               PC::particleEndSpeed[i],   PC::particleLifeTime[i],  PC::particleStartSizes[i],
               PC::particleEndSizes[i]};
  return rows;
}();
inline const TypeRow& Row(int type) { return kRows[static_cast<size_t>(type)]; }

// Whether the mesh has exactly `quads` quads' vertices (its end against its start, without the
// division of size()).
inline bool HoldsQuads(const kiln::Mesh& mesh, size_t quads) {
  return mesh.vertices.data() + 4 * quads == std::to_address(mesh.vertices.end());
}

// Quad k's uvs and triangles.
constexpr std::array<Vector2, 4> kQuadUvs{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
inline void AppendQuad(std::vector<Vector2>& uvs, std::vector<int>& tris, size_t k) {
  uvs.insert(uvs.end(), kQuadUvs.begin(), kQuadUvs.end());
  const int c = static_cast<int>(4 * k);
  const std::array<int, 6> t{c, c + 3, c + 1, c, c + 2, c + 3};
  tris.insert(tris.end(), t.begin(), t.end());
}

// Gives the mesh room for exactly `quads` quads; new quads get their uvs and triangles,
// appended after those of the quads it keeps. Their vertices and colours are left to the
// caller, which draws every quad the mesh holds.
[[gnu::noinline]] void Resize(kiln::Mesh& mesh, size_t quads) {
  const size_t had = mesh.vertices.size() / 4, kept = std::min(had, quads);
  mesh.vertices.resize(4 * quads);
  mesh.colors.resize(4 * quads);
  mesh.uv.resize(4 * kept);
  mesh.triangles.resize(6 * kept);
  for (size_t k = had; k < quads; ++k) AppendQuad(mesh.uv, mesh.triangles, k);
}

}  // namespace

[[gnu::always_inline]] inline ParticlesController::FrameInputs ParticlesController::InputsOf(float dt) const {
  return {std::bit_cast<uint32_t>(dt), std::bit_cast<uint32_t>(speed), std::bit_cast<uint32_t>(direction.x),
          std::bit_cast<uint32_t>(direction.y), type};
}

// The usual frame's lines: the mesh's vertex and colour vectors and its bounds, the first
// block, and the quads the last one-block frame wrote (four, the most one block draws). Only
// prefetched: a stale address changes nothing.
[[gnu::always_inline]] inline void ParticlesController::PrefetchFrame() const {
  using kiln::PrefetchBytes;
  if (const kiln::Mesh* mesh = mesh_.get()) [[likely]] {
    PrefetchBytes<sizeof mesh->vertices>(&mesh->vertices);
    PrefetchBytes<sizeof mesh->colors>(&mesh->colors);
    PrefetchBytes<sizeof(kiln::Bounds)>(&mesh->triangles + 1);  // the bounds follow the triangles
  }
  PrefetchBytes<sizeof(ParticleBlock)>(blocks_.data());
  PrefetchBytes<4 * 4 * sizeof(Vector3), 1>(drawnVertices_);
  PrefetchBytes<4 * 4 * sizeof(Color), 1>(drawnColors_);
}

void ParticlesController::Update() {
  if (!Simulated()) return;
  PrefetchFrame();
  const float dt = kiln::Time::deltaTime();
  // The frame's values are pure functions of dt, speed, direction and type: while those stay
  // the same to the bit, so do they. The usual frame only compares.
  if (InputsOf(dt) != frameInputs_) [[unlikely]]
    WorkOutFrame(dt);
  if (isPlaying) [[likely]]
    spawnTimer_ += dt * speed * amount;
  if (spawnTimer_ >= spawnAt_) [[unlikely]] {
    spawnTimer_ = 0;
    SpawnParticles();
  }
  if (!StepOneBlock()) StepAll();
}

[[gnu::noinline]] void ParticlesController::WorkOutFrame(float dt) {
  frameInputs_ = InputsOf(dt);
  if (!self_) TakeSelf();  // the first frame: the frames read it from now on
  const TypeRow& row = Row(TypeIndex());
  spawnAt_ = row.spawnAt;
  const float fall = 2 * dt * speed;
  ParticleFrame& f = frame_;
  f.pull = fall * row.gravity;
  f.startSpeed = row.startSpeed;
  f.speedRise = row.endSpeed - row.startSpeed;
  f.ageing = dt * speed / row.lifeTime;
  f.step = speed * dt;
  f.pushX = speed * direction.x;
  f.pushY = speed * direction.y;
  f.startSize = row.startSize;
  f.sizeRise = row.endSize - row.startSize;
  f.fades = type != CustomParticleTypes::Snow;
  moveAndDraw_ = &MoveAndDrawKernelsFor(f.fades);
}

// The usual effect, its few particles in one block, drawn as they move in one call. False, with
// nothing moved, when there are none or more than four, no mesh, or the object is moved, turned
// or scaled (StepAll then does the frame).
[[gnu::always_inline]] inline bool ParticlesController::StepOneBlock() {
  const size_t m = count_;
  if (m - 1 >= 4 || !mesh_) return false;
  TakeLook();
  if (!toLocalIdentity_) return false;
  kiln::Mesh& mesh = *mesh_;
  if (!HoldsQuads(mesh, m)) [[unlikely]]
    Resize(mesh, m);
  meshEmptied_ = false;
  Vector3* v = mesh.vertices.data();
  Color* col = mesh.colors.data();
  if (v != drawnVertices_ || col != drawnColors_) [[unlikely]]
    drawnVertices_ = v, drawnColors_ = col;
  if (!(*moveAndDraw_)[m - 1](blocks_[0], m, frame_, v, col, mesh)) [[unlikely]] {
    DropLivedOut();
    BuildMesh();
  }
  return true;
}

[[gnu::noinline]] void ParticlesController::StepAll() {
  // An idle effect (nothing alive, its mesh already emptied) has nothing to do.
  if (count_ == 0 && meshEmptied_) return;
  const bool lives = count_ == 0 || MoveParticles(blocks_.data(), count_, frame_);
  if (!lives) DropLivedOut();
  if (mesh_) BuildMesh();
}

[[gnu::noinline]] void ParticlesController::BuildMesh() {
  kiln::Mesh& mesh = *mesh_;
  // Only the first 50 particles in creation order are drawn. The mesh holds exactly the drawn
  // quads (its vectors keep the room they grew to), so a quad that is not drawn has no vertices
  // at all and the bounds are those of the live particles.
  const size_t drawn = std::min(count_, static_cast<size_t>(kMaxQuads));
  if (!HoldsQuads(mesh, drawn)) Resize(mesh, drawn);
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
  DrawParticles(blocks_.data(), drawn, frame_, mesh.vertices.data(), mesh.colors.data(), mesh);
}

[[gnu::always_inline]] inline void ParticlesController::TakeLook() {
  std::array<int32_t, 2> texSize{0, 0};
  if (imageRes) [[likely]]
    if (const kiln::Texture2D* tex = imageRes->texture().get()) [[likely]]
      texSize = {tex->width(), tex->height()};
  if (texSize != reachSize_) [[unlikely]]
    TakeReach(texSize);
  // Positions are world coordinates; the mesh is drawn with this object's transform, so they
  // go in through its inverse (nothing changes for an object at the origin). The transform is
  // kept (and kept alive, so that reading it is safe) while it is the object's: its version is
  // read through the kept pointer, side by side with the object's own, not after it.
  const kiln::Transform* self = self_;  // taken with the first frame's values
  const uint64_t version = self->version();
  if (gameObject()->transform() != self) [[unlikely]]
    TakeSelf();
  else if (version != toLocalVersion_) [[unlikely]]
    TakeToLocal(*self);
}

[[gnu::noinline]] void ParticlesController::TakeSelf() {
  kiln::Transform* self = gameObject()->transform();
  selfKept_ = std::shared_ptr<const kiln::Transform>(self->weak_from_this().lock(), self);
  self_ = self;
  TakeToLocal(*self);
}

[[gnu::noinline]] void ParticlesController::TakeReach(std::array<int32_t, 2> texSize) {
  // A quad is as wide as its texture: the longer side reaches out further.
  reachSize_ = texSize;
  float fx = 1, fy = 1;
  const float w = static_cast<float>(texSize[0]), h = static_cast<float>(texSize[1]);
  if (w > h)
    fx = w / h;
  else if (w > 0)
    fy = h / w;
  frame_.reachX = fx;
  frame_.reachY = fy;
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
    float qx = q * frame_.reachX, qy = q * frame_.reachY;
    float x0 = p.position.x - qx, x1 = p.position.x + qx, y0 = p.position.y - qy, y1 = p.position.y + qy;
    v[0] = toLocal_.MultiplyPoint({x0, y0, 0}), v[1] = toLocal_.MultiplyPoint({x1, y0, 0});
    v[2] = toLocal_.MultiplyPoint({x0, y1, 0}), v[3] = toLocal_.MultiplyPoint({x1, y1, 0});
    col[0] = col[1] = col[2] = col[3] = p.color;
  }
}

}  // namespace Quorvik::Particles
