#include "effects/particles_controller.h"

#include <algorithm>
#include <cmath>

#include "effects/animator_link.h"
#include "effects/effects_random.h"
#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"
#include "engine/routine/time.h"

namespace Quorvik::Particles {
namespace {
using kiln::Color;
using kiln::Mathf;
using kiln::Vector2;
using kiln::Vector3;
}  // namespace

ParticlesController::ParticlesController()
    : particleSpawnTimes{1, 30, 2, 30, 30, 0.5f, 2, 0.5f, 0.5f, 0.5f},
      particleStartSpeed{},
      particleEndSpeed{0, 0.1f, 0.5f, 0.1f, 0, 0, 0, 0, 0, 0},
      particleGravity{0, 0, 0, 0, 40, 0, 0, 0, 1, 30},
      particleLifeTime{2, 1.5f, 3, 2, 4, 5, 6, 6, 7, 4},
      particleStartSizes{0.1f, 0.1f, 0.1f, 0.15f, 0.15f, 0.1f, 0.05f, 0.1f, 0.1f, 0.1f},
      particleEndSizes{0, 0, 0, 0, 0, 0.15f, 0.5f, 0.1f, 0.1f, 0.1f},
      particleOneShots{false, true, true, true, true, false, false, false, false, false},
      particleCounts{1, 10, 4, 10, 40, 1, 1, 1, 1, 1},
      particleRandomCounts{0, 2, 1, 2, 4, 0, 0, 2, 2, 0},
      particleSpeed{1, 0.2f, 1, 0.2f, 0.5f, 0.5f, 0.6f, 0.75f, 0.75f, 0.6f} {}

float ParticlesController::EaseOut(float t) { return std::sin(t * Mathf::PI / 2); }
float ParticlesController::EaseIn(float t) { return 1 - std::cos(t * Mathf::PI / 2); }
void ParticlesController::Eases(float t, float& easeIn, float& easeOut) {
  float a = t * Mathf::PI / 2;
  easeIn = 1 - std::cos(a);
  easeOut = std::sin(a);
}

std::shared_ptr<kiln::Sprite> ParticlesController::DefaultParticle() {
  static std::shared_ptr<kiln::Sprite> sprite = [] {
    const int n = 32;
    auto t = std::make_shared<kiln::Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float d = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) / (n * 0.5f);
        float a = Mathf::Clamp01(1 - d);
        t->SetPixel32(x, y, kiln::Color32{255, 255, 255, static_cast<uint8_t>(std::lround(a * a * 255))});
      }
    t->name = "default_particle";
    auto s = kiln::Sprite::Create(t, kiln::Rect(0, 0, n, n), {0.5f, 0.5f}, 100);
    s->name = "default_particle";
    return s;
  }();
  return sprite;
}

void ParticlesController::Start() {
  if (started_ || type == CustomParticleTypes::Animation) return;
  started_ = true;
  if (!imageRes) imageRes = DefaultParticle();
  mesh_ = std::make_shared<kiln::Mesh>();
  mesh_->name = "particles";
  mf.reset(GetComponent<kiln::MeshFilter>());
  mr.reset(GetComponent<kiln::MeshRenderer>());
  if (!mf) {
    if (!mr) mr.reset(gameObject()->AddComponent<kiln::MeshRenderer>());
    mf.reset(gameObject()->AddComponent<kiln::MeshFilter>());
  }
  if (!mr) mr.reset(gameObject()->AddComponent<kiln::MeshRenderer>());
  mf->mesh = mesh_;
  auto material = std::make_shared<kiln::Material>("Sprites/Default");
  const auto& tex = imageRes->texture();
  if (randomColor && tex) {
    // White with the sprite's own alpha, so that the vertex colours tint it fully.
    auto white = std::make_shared<kiln::Texture2D>(tex->width(), tex->height());
    for (int y = 0; y < tex->height(); ++y)
      for (int x = 0; x < tex->width(); ++x) white->SetPixel32(x, y, {255, 255, 255, tex->GetPixel32(x, y).a});
    material->set_mainTexture(white);
  } else {
    material->set_mainTexture(tex);
  }
  mr->set_material(material);
  mr->sortingOrder = 5;
  direction.y = -direction.y;
  anchor.y = -anchor.y;
  speed *= 0.1f;
  bound = bound * 0.5f;
}

void ParticlesController::Play() {
  if (type == CustomParticleTypes::Animation) {
    kiln::Animator* animator = AnimatorLink::Find(gameObject());
    if (!animator) return;
    AnimatorLink::Play(animator, animType == AnimationType::Correct ? "Correct FX Animation" : "ShowWrong");
    return;
  }
  if (!Simulated()) return;
  // Played before its own start (an event in the same frame): prepare first.
  if (!started_ && gameObject() && gameObject()->activeInHierarchy()) Start();
  if (particleOneShots[TypeIndex()])
    SpawnParticles();
  else
    isPlaying = true;
}

void ParticlesController::Stop() {
  if (Simulated() && !particleOneShots[TypeIndex()]) isPlaying = false;
}

void ParticlesController::SpawnParticles() {
  if (!Simulated()) return;
  int i = TypeIndex();
  int extra = particleRandomCounts[i];
  int n = particleCounts[i] + (extra > 1 ? EffectsRandom::Range(0, extra) : 0);
  if (type == CustomParticleTypes::Explosion) n = amount / 5 + 1;
  for (int k = 0; k < n; ++k) CreateParticle();
}

void ParticlesController::CreateParticle() {
  kiln::Transform* emitter = tParent.get();
  if (!emitter) return;
  int i = TypeIndex();
  Vector3 ls = emitter->localScale();
  Vector3 offset = emitter->rotation() * Vector3{anchor.x * ls.x, anchor.y * ls.y, anchor.z};
  Vector3 ep = emitter->position();
  Vector2 pos{ep.x + offset.x * 0.01f, ep.y + offset.y * 0.01f};
  if (type != CustomParticleTypes::Smoke && type != CustomParticleTypes::Spray && type != CustomParticleTypes::LiquidStream) {
    pos.x += EffectsRandom::Range(-bound.x, bound.x) * 0.01f;
    pos.y += EffectsRandom::Range(-bound.y, bound.y) * 0.01f;
  }
  Color color = Color::white();
  if (randomColor && EffectsRandom::value() >= 0.1f) color = Color::HSVToRGB(EffectsRandom::value(), 1, 1);
  Vector2 velocity = direction * particleSpeed[i];
  if (type == CustomParticleTypes::Fireworks) {
    float vx = EffectsRandom::Range(-40.0f, 40.0f);
    velocity = {vx, EffectsRandom::Range(0.75f, 1.25f) * direction.y};
  } else if (type == CustomParticleTypes::LiquidStream) {
    float fx = EffectsRandom::Range(0.9f, 1.1f);
    velocity = {velocity.x * fx, velocity.y * EffectsRandom::Range(0.9f, 1.1f)};
  }
  float factor = 1;
  if (type == CustomParticleTypes::Smoke || type == CustomParticleTypes::RainShower || type == CustomParticleTypes::Snow)
    factor = EffectsRandom::Range(0.75f, 1.25f);
  CustomParticle& p = particles_.emplace_back(pos, velocity, factor * size, color);
  Eases(p.lifeTime, p.easeIn, p.easeOut);
}

void ParticlesController::Update() {
  if (!Simulated()) return;
  float dt = kiln::Time::deltaTime();
  int i = TypeIndex();
  if (isPlaying) spawnTimer_ += dt * speed * amount;
  if (spawnTimer_ >= particleSpawnTimes[i] * 10) {
    spawnTimer_ = 0;
    SpawnParticles();
  }
  UpdateParticles(dt);
  RebuildMesh();
}

void ParticlesController::UpdateParticles(float dt) {
  int i = TypeIndex();
  // Loop invariants, hoisted without changing how any value is rounded.
  const float fall = 2 * dt * speed, gravity = particleGravity[i], startSpeed = particleStartSpeed[i],
              endSpeed = particleEndSpeed[i], ageing = dt * speed / particleLifeTime[i];
  const float step = speed * dt, pushX = speed * direction.x, pushY = speed * direction.y;
  const bool fades = type != CustomParticleTypes::Snow;
  for (int k = static_cast<int>(particles_.size()) - 1; k >= 0; --k) {
    CustomParticle& p = particles_[k];
    float e = p.easeIn;
    p.velocity.y -= fall * gravity;
    float s = Mathf::LerpUnclamped(startSpeed, endSpeed, e);
    p.position.x += step * (p.velocity.x + pushX * s) * 0.02f;
    p.position.y += step * (p.velocity.y + pushY * s) * 0.02f;
    p.lifeTime += ageing;
    if (fades) p.color.a = Mathf::Clamp01(Mathf::LerpUnclamped(1.5f, 0, e));
    if (p.lifeTime >= 1)
      particles_.erase(particles_.begin() + k);
    else
      Eases(p.lifeTime, p.easeIn, p.easeOut);
  }
}

void ParticlesController::RebuildMesh() {
  if (!mesh_) return;
  // Only the first 50 particles in creation order are drawn. The mesh holds exactly the drawn
  // quads (its vectors keep the room they grew to), so a quad that is not drawn has no vertices
  // at all and the bounds are those of the live particles.
  int n = std::min(static_cast<int>(particles_.size()), kMaxQuads);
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
  kiln::Transform* self = transform();
  if (self->version() != toLocalVersion_) {
    toLocalVersion_ = self->version();
    toLocalIdentity_ = self->position() == Vector3() && self->rotation() == kiln::Quaternion::identity() &&
                       self->lossyScale() == Vector3::one();
    toLocal_ = toLocalIdentity_ ? kiln::Matrix4x4::identity() : self->worldToLocalMatrix();
  }
  std::vector<Vector3>& verts = mesh_->vertices;
  std::vector<Color>& colors = mesh_->colors;
  std::vector<Vector2>& uvs = mesh_->uv;
  std::vector<int>& tris = mesh_->triangles;
  int had = static_cast<int>(verts.size()) / 4;
  if (had != n) {
    verts.resize(4 * n);
    colors.resize(4 * n);
    uvs.resize(4 * n);
    tris.resize(6 * n);
  }
  for (int k = had; k < n; ++k) {
    uvs[4 * k] = {0, 0};
    uvs[4 * k + 1] = {1, 0};
    uvs[4 * k + 2] = {0, 1};
    uvs[4 * k + 3] = {1, 1};
    int* t = &tris[6 * k];
    t[0] = 4 * k, t[1] = 4 * k + 3, t[2] = 4 * k + 1;
    t[3] = 4 * k, t[4] = 4 * k + 2, t[5] = 4 * k + 3;
  }
  if (n == 0) {
    mesh_->RecalculateBounds();
    return;
  }
  int i = TypeIndex();
  const float startSize = particleStartSizes[i], endSize = particleEndSizes[i];
  Vector3* v = verts.data();
  Color* col = colors.data();
  for (int k = 0; k < n; ++k, v += 4, col += 4) {
    const CustomParticle& p = particles_[k];
    float q = Mathf::LerpUnclamped(startSize, endSize, p.easeOut) * p.size * 0.15f;
    float qx = q * fx, qy = q * fy;
    float x0 = p.position.x - qx, x1 = p.position.x + qx, y0 = p.position.y - qy, y1 = p.position.y + qy;
    v[0] = {x0, y0, 0}, v[1] = {x1, y0, 0}, v[2] = {x0, y1, 0}, v[3] = {x1, y1, 0};
    if (!toLocalIdentity_)
      for (int c = 0; c < 4; ++c) v[c] = toLocal_.MultiplyPoint(v[c]);
    col[0] = col[1] = col[2] = col[3] = p.color;
  }
  if (!toLocalIdentity_) {
    mesh_->RecalculateBounds();
    return;
  }
  // Corners 1 and 2 of an unmoved quad repeat the x and y values of corners 0 and 3, and all
  // corners lie at z 0: corners 0 and 3 alone move the box, exactly as all four would.
  kiln::VertexBounds box(verts[0]);
  for (int k = 0; k < n; ++k) {
    const Vector3* corner = &verts[4 * k];
    box.AddFlat(corner[0].x, corner[0].y);
    box.AddFlat(corner[3].x, corner[3].y);
  }
  mesh_->SetBounds(box.bounds());
}

}  // namespace Quorvik::Particles

KILN_REGISTER(Quorvik::Particles::ParticlesController)
