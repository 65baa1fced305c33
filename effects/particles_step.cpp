// The frame step of ParticlesController: every particle moves and ages, the living ones close
// up in their order, and the quads of the first 50 go into the mesh with their bounds.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "effects/particles_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"

namespace Quorvik::Particles {
namespace {

using kiln::Color;
using kiln::Mathf;
using kiln::Vector2;
using kiln::Vector3;

// What moves every particle of an effect in a frame, worked out once.
struct Motion {
  float fall, gravity, startSpeed, endSpeed, ageing, step, pushX, pushY;
  bool fades;
};

// Moves and ages one particle; false when it has lived out its time.
inline bool Move(CustomParticle& p, const Motion& m) {
  float e = p.easeIn;
  p.velocity.y -= m.fall * m.gravity;
  float s = Mathf::LerpUnclamped(m.startSpeed, m.endSpeed, e);
  p.position.x += m.step * (p.velocity.x + m.pushX * s) * 0.02f;
  p.position.y += m.step * (p.velocity.y + m.pushY * s) * 0.02f;
  p.lifeTime += m.ageing;
  if (m.fades) p.color.a = Mathf::Clamp01(Mathf::LerpUnclamped(1.5f, 0, e));
  return p.lifeTime < 1;
}

// Moves every particle and closes up the living ones in their order, then gives them their
// eases (a loop of its own: the sine and cosine calls keep no other values live).
size_t MoveAll(CustomParticle* parts, size_t n, const Motion& m) {
  size_t kept = 0;
  for (size_t k = 0; k < n; ++k)
    if (Move(parts[k], m)) {
      if (kept != k) parts[kept] = parts[k];
      ++kept;
    }
  // Particles born together (a burst) keep the same age: their eases are those of the one
  // before, to the bit.
  for (size_t k = 0; k < kept; ++k) {
    CustomParticle& p = parts[k];
    if (k > 0 && std::bit_cast<uint32_t>(p.lifeTime) == std::bit_cast<uint32_t>(parts[k - 1].lifeTime)) {
      p.easeIn = parts[k - 1].easeIn;
      p.easeOut = parts[k - 1].easeOut;
    } else {
      ParticlesController::Eases(p.lifeTime, p.easeIn, p.easeOut);
    }
  }
  return kept;
}

// Asks for the cache lines of the `bytes` from p on.
void AskLines(const void* p, size_t bytes) {
  if (!p) return;
  for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(static_cast<const char*>(p) + o);
}

}  // namespace

void ParticlesController::AskLinesAhead() const {
  if (particles_.empty() && meshEmptied_) return;  // idle: the step reads none of them
  const size_t drawn = std::min(particles_.size(), static_cast<size_t>(kMaxQuads));
  AskLines(gameObject(), sizeof(kiln::GameObject));
  AskLines(transformSeen_, sizeof(kiln::Transform));
  AskLines(mesh_.get(), sizeof(kiln::Mesh));
  AskLines(particles_.data(), particles_.size() * sizeof(CustomParticle));
  AskLines(verticesSeen_, 4 * drawn * sizeof(Vector3));
  AskLines(colorsSeen_, 4 * drawn * sizeof(Color));
}

void ParticlesController::Step(float dt) {
  // An idle effect (nothing alive, its mesh already emptied) has nothing to do.
  if (particles_.empty() && meshEmptied_) return;
  const int i = TypeIndex();
  // Loop invariants, hoisted without changing how any value is rounded.
  const Motion motion{2 * dt * speed,
                      particleGravity[i],
                      particleStartSpeed[i],
                      particleEndSpeed[i],
                      dt * speed / particleLifeTime[i],
                      speed * dt,
                      speed * direction.x,
                      speed * direction.y,
                      type != CustomParticleTypes::Snow};
  const size_t n = particles_.size();
  const size_t kept = n ? MoveAll(particles_.data(), n, motion) : 0;
  if (kept != n) particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(kept), particles_.end());
  if (mesh_) BuildMesh();
}

void ParticlesController::BuildMesh() {
  kiln::Mesh& mesh = *mesh_;
  // Only the first 50 particles in creation order are drawn. The mesh holds exactly the drawn
  // quads (its vectors keep the room they grew to), so a quad that is not drawn has no vertices
  // at all and the bounds are those of the live particles.
  const size_t drawn = std::min(particles_.size(), static_cast<size_t>(kMaxQuads));
  std::vector<Vector3>& verts = mesh.vertices;
  std::vector<Color>& colors = mesh.colors;
  const size_t had = verts.size() / 4;
  if (had != drawn) {
    std::vector<Vector2>& uvs = mesh.uv;
    std::vector<int>& tris = mesh.triangles;
    verts.resize(4 * drawn);
    colors.resize(4 * drawn);
    uvs.resize(4 * drawn);
    tris.resize(6 * drawn);
    for (size_t k = had; k < drawn; ++k) {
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
  meshEmptied_ = drawn == 0;
  if (drawn == 0) {
    mesh.RecalculateBounds();
    return;
  }
  float fx = 1, fy = 1;
  if (imageRes && imageRes->texture()) {
    float w = static_cast<float>(imageRes->texture()->width()), h = static_cast<float>(imageRes->texture()->height());
    if (w > h)
      fx = w / h;
    else if (w > 0)
      fy = h / w;
  }
  // Positions are world coordinates; the mesh is drawn with this object's transform, so they
  // go in through its inverse (nothing changes for an object at the origin).
  kiln::Transform* self = gameObject()->transform();
  transformSeen_ = self;
  verticesSeen_ = verts.data();
  colorsSeen_ = colors.data();
  if (self->version() != toLocalVersion_) {
    toLocalVersion_ = self->version();
    toLocalIdentity_ = self->position() == Vector3() && self->rotation() == kiln::Quaternion::identity() &&
                       self->lossyScale() == Vector3::one();
    toLocal_ = toLocalIdentity_ ? kiln::Matrix4x4::identity() : self->worldToLocalMatrix();
  }
  const int i = TypeIndex();
  const float startSize = particleStartSizes[i], endSize = particleEndSizes[i];
  const CustomParticle* parts = particles_.data();
  Vector3* v = verts.data();
  Color* col = colors.data();
  if (!toLocalIdentity_) {
    for (size_t k = 0; k < drawn; ++k, v += 4, col += 4) {
      const CustomParticle& p = parts[k];
      float q = Mathf::LerpUnclamped(startSize, endSize, p.easeOut) * p.size * 0.15f;
      float qx = q * fx, qy = q * fy;
      float x0 = p.position.x - qx, x1 = p.position.x + qx, y0 = p.position.y - qy, y1 = p.position.y + qy;
      v[0] = toLocal_.MultiplyPoint({x0, y0, 0}), v[1] = toLocal_.MultiplyPoint({x1, y0, 0});
      v[2] = toLocal_.MultiplyPoint({x0, y1, 0}), v[3] = toLocal_.MultiplyPoint({x1, y1, 0});
      col[0] = col[1] = col[2] = col[3] = p.color;
    }
    mesh.RecalculateBounds();
    return;
  }
  // Corners 1 and 2 of an unmoved quad repeat the x and y values of corners 0 and 3, and all
  // corners lie at z 0: corners 0 and 3 alone move the box, exactly as all four would.
  kiln::VertexBounds box(Vector3{});
  for (size_t k = 0; k < drawn; ++k, v += 4, col += 4) {
    const CustomParticle& p = parts[k];
    float q = Mathf::LerpUnclamped(startSize, endSize, p.easeOut) * p.size * 0.15f;
    float qx = q * fx, qy = q * fy;
    float x0 = p.position.x - qx, x1 = p.position.x + qx, y0 = p.position.y - qy, y1 = p.position.y + qy;
    if (k == 0) box = kiln::VertexBounds({x0, y0, 0});
    box.AddFlat(x0, y0);
    box.AddFlat(x1, y1);
    v[0] = {x0, y0, 0}, v[1] = {x1, y0, 0}, v[2] = {x0, y1, 0}, v[3] = {x1, y1, 0};
    col[0] = col[1] = col[2] = col[3] = p.color;
  }
  mesh.SetBounds(box.bounds());
}

}  // namespace Quorvik::Particles
