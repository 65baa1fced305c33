/*
 * Prepares the effect, emits its particles and keeps the list of the living ones. Start builds the
 * mesh and material and converts designer fields in place; Play then spawns a batch at once for a
 * one-shot type or sets isPlaying for the other simulated types. A batch runs from SpawnParticles
 * through CreateParticle to Append. blocks_ and count_ form one dense list in creation order, with
 * particle k in lane k % 4 of block k / 4, and both adding and dropping must keep it free of gaps.
 */
#include "effects/particles_controller.h"

#include <algorithm>
#include <cmath>

#include "effects/animator_link.h"
#include "effects/effects_random.h"
#include "effects/particle_mesh.h"
#include "engine/core/game_object.h"
#include "engine/render/texture2d.h"

namespace Quorvik::Particles {
namespace {
using kiln::Color;
using kiln::Mathf;
using kiln::Vector2;
using kiln::Vector3;
}  // namespace

float ParticlesController::EaseOut(float t) {
  float in, out;
  EasesOf(t, in, out);
  return out;
}
float ParticlesController::EaseIn(float t) {
  float in, out;
  EasesOf(t, in, out);
  return in;
}

std::shared_ptr<kiln::Sprite> ParticlesController::DefaultParticle() {
  static std::shared_ptr<kiln::Sprite> sprite = [] {
    const int n = 32;
    auto t = std::make_shared<kiln::Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Distance of the pixel's centre from the middle, 1 at the rim. Alpha falls with the
        // square of what remains, so halfway out it is 64 of 255, and the corners clamp to 0.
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
  // The conversions at the end must run only once: a second pass would flip direction and anchor
  // back and shrink speed and bound again.
  if (started_ || type == CustomParticleTypes::Animation) return;
  started_ = true;
  if (!imageRes) imageRes = DefaultParticle();
  mesh_ = MakeParticleMesh();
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
  // CreateParticle scatters from -bound to +bound, so a full width of 100 becomes 50 to either
  // side, or 0.5 world units.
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
  // Living particles are left to live out. A one-shot type keeps a flag set from outside, which is
  // why StopSlot clears it itself.
  if (Simulated() && !particleOneShots[TypeIndex()]) isPlaying = false;
}

void ParticlesController::SpawnParticles() {
  if (!Simulated()) return;
  int i = TypeIndex();
  int extra = particleRandomCounts[i];
  int n = particleCounts[i] + (extra > 1 ? EffectsRandom::Range(0, extra) : 0);
  // Explosion takes its count from amount instead, 10 giving 3, but only after the draw above, so
  // it still uses up a random number.
  if (type == CustomParticleTypes::Explosion) n = amount / 5 + 1;
  kiln::Transform* emitter = tParent.get();
  if (!emitter || n <= 0) return;
  // Every particle of the batch starts from the same point of the emitter.
  Vector3 ls = emitter->localScale();
  // The anchor follows the emitter's scale and rotation and counts in hundredths of a unit: an x
  // of 50 at scale 2, unturned, lies 1 unit to the right.
  Vector3 offset = emitter->rotation() * Vector3{anchor.x * ls.x, anchor.y * ls.y, anchor.z};
  Vector3 ep = emitter->position();
  const Vector2 origin{ep.x + offset.x * 0.01f, ep.y + offset.y * 0.01f};
  for (int k = 0; k < n; ++k) CreateParticle(origin);
}

void ParticlesController::CreateParticle(Vector2 origin) {
  int i = TypeIndex();
  Vector2 pos = origin;
  // These three types leave from the emitter point itself; the others scatter over the bound.
  if (type != CustomParticleTypes::Smoke && type != CustomParticleTypes::Spray && type != CustomParticleTypes::LiquidStream) {
    pos.x += EffectsRandom::Range(-bound.x, bound.x) * 0.01f;
    pos.y += EffectsRandom::Range(-bound.y, bound.y) * 0.01f;
  }
  Color color = Color::white();
  // A first draw under 0.1 keeps the particle white; otherwise a second draw picks the hue.
  if (randomColor && EffectsRandom::value() >= 0.1f) color = Color::HSVToRGB(EffectsRandom::value(), 1, 1);
  Vector2 velocity = direction * particleSpeed[i];
  if (type == CustomParticleTypes::Fireworks) {
    // The sideways speed comes from this draw alone; direction.x and the type's speed have no part
    // in it.
    float vx = EffectsRandom::Range(-40.0f, 40.0f);
    velocity = {vx, EffectsRandom::Range(0.75f, 1.25f) * direction.y};
  } else if (type == CustomParticleTypes::LiquidStream) {
    float fx = EffectsRandom::Range(0.9f, 1.1f);
    velocity = {velocity.x * fx, velocity.y * EffectsRandom::Range(0.9f, 1.1f)};
  }
  float factor = 1;
  if (type == CustomParticleTypes::Smoke || type == CustomParticleTypes::RainShower || type == CustomParticleTypes::Snow)
    factor = EffectsRandom::Range(0.75f, 1.25f);
  // Born at age 0, whose eases are +0 and +0, as a particle starts.
  CustomParticle p(pos, velocity, factor * size, color);
  Append(p);
}

void ParticlesController::Append(const CustomParticle& p) {
  // Opens a block only when there is none or the last is full, which holds because dropping trims
  // blocks_ to the count.
  if (count_ % 4 == 0) blocks_.emplace_back();
  blocks_.back().Set(static_cast<int>(count_ % 4), p);
  ++count_;
}

void ParticlesController::DropLivedOut() {
  if (DropOldestOfBlock()) return;
  // kept never passes k, so a particle is only ever copied over a place that was already read.
  size_t kept = 0;
  for (size_t k = 0; k < count_; ++k) {
    const ParticleBlock& from = blocks_[k / 4];
    // Written as a negation so that a NaN life also counts as lived out.
    if (!(from.life[k % 4] < 1)) continue;
    // Those before the first that lived out stay where they are.
    if (kept != k) blocks_[kept / 4].CopyLane(static_cast<int>(kept % 4), from, static_cast<int>(k % 4));
    ++kept;
  }
  // Clears what lies past the last kept particle, so that no stale one stays in its block: with 6
  // of 9 kept, places 6 to 11 are cleared and three blocks become two.
  for (size_t k = kept; k < 4 * blocks_.size(); ++k) blocks_[k / 4].Clear(static_cast<int>(k % 4));
  blocks_.resize((kept + 3) / 4);
  count_ = kept;
}

// All particles age alike, so those that lived out are usually the oldest, the first ones of
// the usual one block: the rest moves down, as the lanes of each vector.
bool ParticlesController::DropOldestOfBlock() {
  if (count_ == 0 || count_ > 4) return false;
  ParticleBlock& b = blocks_[0];
  const int m = static_cast<int>(count_);
  int first = 0;
  while (first < m && !(b.life[first] < 1)) ++first;
  // If all lived out, the general path has to remove the block as well.
  if (first == 0 || first == m) return false;
  // One that lived out behind a living one breaks the pattern; this is checked before anything
  // moves, so the general path finds the block untouched.
  for (int k = first; k < m; ++k)
    if (!(b.life[k] < 1)) return false;
  // With lives of 1.2, 1, 0.6 and 0.3, first is 2 and the last two particles move to lanes 0 and
  // 1.
  b.DropFirst(first, m - first);
  count_ = static_cast<size_t>(m - first);
  return true;
}

const std::vector<CustomParticle>& ParticlesController::particles() const {
  // Each call refills the same vector, so a reference kept from an earlier call shows the newer
  // list.
  view_.resize(count_);
  for (size_t k = 0; k < count_; ++k) view_[k] = blocks_[k / 4].Get(static_cast<int>(k % 4));
  return view_;
}

}  // namespace Quorvik::Particles

KILN_REGISTER(Quorvik::Particles::ParticlesController)
