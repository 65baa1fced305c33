// ParticlesController: the particle effect of the scenes. It simulates sprite particles on the
// main thread and draws up to 50 of them as one dynamic quad mesh. Ten preset types differ
// only by the values of eleven per-type tables and a few per-type rules; the eleventh type
// plays a ready-made "correct" or "wrong" animation through an animator instead. The mesh holds
// one quad per drawn particle (at most 50); its buffers grow to the most quads drawn so far and
// are reused from then on.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "effects/particle_block.h"
#include "effects/particle_eases.h"
#include "effects/particle_kernels.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"

namespace Quorvik::Particles {

enum class CustomParticleTypes : int32_t {
  Bubble = 0,
  Explosion = 1,
  Burst = 2,
  Sparkle = 3,
  Fireworks = 4,
  Smoke = 5,
  Spray = 6,
  RainShower = 7,
  Snow = 8,
  LiquidStream = 9,
  Animation = 10,
};

enum class AnimationType : int32_t { Wrong = 0, Correct = 1 };

class ParticlesController : public kiln::Behaviour {
  KILN_COMPONENT(ParticlesController, kiln::Behaviour)

 public:
  static constexpr int kMaxQuads = 50;
  static constexpr int kVertexCount = 4 * kMaxQuads;
  static constexpr int kIndexCount = 6 * kMaxQuads;

  // Designer fields and frame state in the order a frame reads them: an update touches the
  // first few cache lines of the object only.
  CustomParticleTypes type = CustomParticleTypes::Bubble;
  int amount = 10;
  float speed = 10;
  bool isPlaying = false;
  kiln::Vector2 direction;
  std::shared_ptr<kiln::Sprite> imageRes;

 private:
  // The frame's own state, read in this order by the usual frame (the blocks' vector last, of
  // which it reads the first pointer only), so that it spans few cache lines.
  float spawnTimer_ = 0;
  float spawnAt_ = 0;  // a batch spawns when the spawn timer reaches it (the type's, with the frame)
  size_t count_ = 0;
  // The frame (frame_) is kept from frame to frame while its inputs stay the same to the bit;
  // its reach is that of a texture of reachSize_ (width, height; 0 and 0 without a texture).
  struct FrameInputs {
    uint32_t dt = 0, speed = 0, directionX = 0, directionY = 0;
    CustomParticleTypes type = CustomParticleTypes::Animation;  // none yet: no simulated type
    bool operator==(const FrameInputs&) const = default;
  } frameInputs_;
  std::array<int32_t, 2> reachSize_{0, 0};
  bool toLocalIdentity_ = true;
  bool meshEmptied_ = false;  // no particles, and the mesh was left without quads
  bool started_ = false;
  const kiln::Transform* self_ = nullptr;  // the object's transform when toLocal_ was taken
  uint64_t toLocalVersion_ = 0;
  std::shared_ptr<kiln::Mesh> mesh_;  // holds the vertex, colour, uv and index buffers
  // Where the last one-block frame wrote its quads, asked for at the start of the next frame
  // (PrefetchFrame); never read through.
  const void* drawnVertices_ = nullptr;
  const void* drawnColors_ = nullptr;
  const MoveAndDrawKernels* moveAndDraw_ = nullptr;  // move and draw one block in the frame_'s way
  ParticleFrame frame_{.reachX = 1, .reachY = 1};
  std::vector<ParticleBlock> blocks_;  // the living particles in creation order, four a block

 public:
  AnimationType animType = AnimationType::Correct;
  float size = 1;
  bool randomColor = false;
  kiln::Ref<kiln::Transform> tParent;
  kiln::Vector3 anchor;
  kiln::Vector2 bound;

  // Per-type tables, one value per type 0 to 9, the same for every effect.
  static constexpr std::array<float, 10> particleSpawnTimes{1, 30, 2, 30, 30, 0.5f, 2, 0.5f, 0.5f, 0.5f};
  static constexpr std::array<float, 10> particleStartSpeed{};
  static constexpr std::array<float, 10> particleEndSpeed{0, 0.1f, 0.5f, 0.1f, 0, 0, 0, 0, 0, 0};
  static constexpr std::array<float, 10> particleGravity{0, 0, 0, 0, 40, 0, 0, 0, 1, 30};
  static constexpr std::array<float, 10> particleLifeTime{2, 1.5f, 3, 2, 4, 5, 6, 6, 7, 4};
  static constexpr std::array<float, 10> particleStartSizes{0.1f, 0.1f, 0.1f, 0.15f, 0.15f,
                                                            0.1f, 0.05f, 0.1f, 0.1f,  0.1f};
  static constexpr std::array<float, 10> particleEndSizes{0, 0, 0, 0, 0, 0.15f, 0.5f, 0.1f, 0.1f, 0.1f};
  static constexpr std::array<bool, 10> particleOneShots{false, true, true, true, true, false, false, false, false, false};
  static constexpr std::array<int, 10> particleCounts{1, 10, 4, 10, 40, 1, 1, 1, 1, 1};
  static constexpr std::array<int, 10> particleRandomCounts{0, 2, 1, 2, 4, 0, 0, 2, 2, 0};
  static constexpr std::array<float, 10> particleSpeed{1, 0.2f, 1, 0.2f, 0.5f, 0.5f, 0.6f, 0.75f, 0.75f, 0.6f};

  void Play();
  void Stop();
  static float EaseOut(float t);
  static float EaseIn(float t);
  // Both eases of t at once (effects/particle_eases.h).
  static void Eases(float t, float& easeIn, float& easeOut) { EasesOf(t, easeIn, easeOut); }

  // The living particles in creation order, gathered from their blocks as of the call.
  const std::vector<CustomParticle>& particles() const;
  const std::shared_ptr<kiln::Mesh>& mesh() const { return mesh_; }
  float spawnTimer() const { return spawnTimer_; }
  // One batch of particles now (the burst of a one-shot type).
  void SpawnParticles();

  // The sprite named "default_particle": a soft white disc, made once.
  static std::shared_ptr<kiln::Sprite> DefaultParticle();

  void Start() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    // "type" names the component class in scene files, so the preset type is "particleType".
    t.add("particleType", &ParticlesController::type)
        .add("animType", &ParticlesController::animType)
        .add("amount", &ParticlesController::amount)
        .add("speed", &ParticlesController::speed)
        .add("size", &ParticlesController::size)
        .add("randomColor", &ParticlesController::randomColor)
        .add("imageRes", &ParticlesController::imageRes)
        .add("tParent", &ParticlesController::tParent)
        .add("anchor", &ParticlesController::anchor)
        .add("bound", &ParticlesController::bound)
        .add("direction", &ParticlesController::direction)
        .add("isPlaying", &ParticlesController::isPlaying);
  }

 private:
  int TypeIndex() const { return static_cast<int>(type); }
  bool Simulated() const { return TypeIndex() >= 0 && TypeIndex() < 10; }
  // One particle from `origin`, the emitter point of its batch.
  void CreateParticle(kiln::Vector2 origin);
  void Append(const CustomParticle& p);
  // Closes up the particles that live on (life under 1) in their order.
  void DropLivedOut();
  // DropLivedOut for one block whose particles that lived out are its first ones; false, with
  // nothing done, for any other.
  bool DropOldestOfBlock();
  // The frame's steps (particles_step.cpp): the inputs the frame's values are worked out from
  // and, when they changed, the values again; the usual effect's one block moved and drawn in
  // one call (false when the frame is not such); any other frame; the mesh of the first 50.
  FrameInputs InputsOf(float dt) const;
  // Asks at once for the lines the usual frame reaches through pointers, so that their misses
  // overlap instead of each waiting for the line that leads to it.
  void PrefetchFrame() const;
  void WorkOutFrame(float dt);
  bool StepOneBlock();
  void StepAll();
  void BuildMesh();
  // Notes the quads' reach for the texture and the way into this object's coordinates.
  void TakeLook();
  void TakeReach(std::array<int32_t, 2> texSize);
  // Notes the way from world coordinates into this object's (after the object moved).
  void TakeToLocal(const kiln::Transform& self);
  // Keeps the object's transform (the first, or another took its place) and notes the way into it.
  void TakeSelf();
  // The quads of the first n particles for an object that is moved, turned or scaled.
  void WriteMovedQuads(size_t n, kiln::Vector3* v, kiln::Color* col) const;

  std::shared_ptr<const kiln::Transform> selfKept_;  // keeps self_ alive
  kiln::Ref<kiln::MeshRenderer> mr;
  kiln::Ref<kiln::MeshFilter> mf;
  kiln::Matrix4x4 toLocal_;
  mutable std::vector<CustomParticle> view_;  // what particles() gave last
};

}  // namespace Quorvik::Particles
