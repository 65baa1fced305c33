/*
 * Holds a collider's settings and links it to the shared PhysicsWorld. Shape and material setters
 * store the value and raise shapeDirty_. LocalShapes takes the subclass's shapes from BuildShapes
 * and adds the offset, and bounds carries them into world space. Awake may fit the collider to its
 * sprite, OnEnable registers it, and OnDisable and OnDestroy unregister it. Contact and
 * closest-point queries are passed to the world.
 */
#include "engine/physics/collider2d.h"

#include <atomic>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace kiln {

namespace {
// Goes up whenever an IPhysicsCallbacks is constructed, copied or destroyed, so a differing
// Generation() tells a cache that the set of receivers changed. The local static is ready even for
// receivers built during static initialisation.
std::atomic<uint64_t>& Receivers() {
  static std::atomic<uint64_t> generation{1};
  return generation;
}
}  // namespace

IPhysicsCallbacks::IPhysicsCallbacks() { Receivers().fetch_add(1, std::memory_order_relaxed); }
IPhysicsCallbacks::IPhysicsCallbacks(const IPhysicsCallbacks& o) : unused_(o.unused_) {
  Receivers().fetch_add(1, std::memory_order_relaxed);
}
IPhysicsCallbacks::~IPhysicsCallbacks() { Receivers().fetch_add(1, std::memory_order_relaxed); }
uint64_t IPhysicsCallbacks::Generation() { return Receivers().load(std::memory_order_relaxed); }

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? collider->transform() : nullptr; }

// Colliders made while a scene loads or a subtree is cloned keep the values they are given;
// colliders added by code fit themselves to the sprite at their first Awake.
Collider2D::Collider2D() : addedByCode_(!World::creating()) {}

Collider2D::~Collider2D() {
  if (registered_) PhysicsWorld::Get().Unregister(this);
  PhysicsWorld::Get().Forget(this);
}

void Collider2D::set_isTrigger(bool t) {
  if (t != isTrigger_) { isTrigger_ = t; MarkShapeDirty(); }
}
void Collider2D::set_offset(Vector2 o) {
  if (!(o == offset_)) { offset_ = o; MarkShapeDirty(); }
}
void Collider2D::set_usedByComposite(bool u) { usedByComposite_ = u; }
void Collider2D::set_density(float d) { density_ = d; MarkShapeDirty(); }
void Collider2D::set_friction(float f) { friction_ = f; MarkShapeDirty(); }
void Collider2D::set_bounciness(float b) { bounciness_ = b; MarkShapeDirty(); }
void Collider2D::set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  material_ = std::move(m);
  MarkShapeDirty();
}
void Collider2D::MarkShapeDirty() { shapeDirty_ = true; }

// Reuses the last lookup while the generation matches, the body found isn't destroyed and the
// parents are the same up to the root. Comparing the chain catches reparenting at any level.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  const uint64_t generation = Rigidbody2D::Generation();
  const Transform* t = gameObject() ? gameObject()->transform() : nullptr;
  if (rbGeneration_ == generation && !(rbFound_ && rbFound_->destroyed())) {
    int i = 0;
    for (; t && i < rbDepth_ && rbChain_[i] == t; ++i) t = t->parent();
    if (!t && i == rbDepth_) return rbFound_;
    t = gameObject()->transform();
  }
  // The lookup itself casts every component up the chain: kept for the next call.
  rbFound_ = GetComponentInParent<Rigidbody2D>();
  // Stays 0 when the chain is longer than kChain: it can't be checked in full, so the next call
  // looks up again.
  rbGeneration_ = 0;
  rbDepth_ = 0;
  for (; t && rbDepth_ < kChain; t = t->parent()) rbChain_[rbDepth_++] = t;
  if (!t) rbGeneration_ = generation;
  return rbFound_;
}

CompositeCollider2D* Collider2D::composite() const {
  if (!usedByComposite_) return nullptr;
  auto* c = GetComponentInParent<CompositeCollider2D>();
  // The search can return this collider itself, which must not count as its own composite.
  return c && c != this && c->isActiveAndEnabled() ? c : nullptr;
}

std::vector<ColliderShape> Collider2D::LocalShapes() const {
  std::vector<ColliderShape> shapes;
  BuildShapes(shapes);
  for (auto& s : shapes) {
    s.center += offset_;
    for (auto& p : s.points) p += offset_;
  }
  return shapes;
}

Bounds Collider2D::bounds() const {
  Transform* t = transform();
  if (!t) return {};
  const Matrix4x4& m = t->localToWorldMatrix();
  Vector3 pos = t->position();
  bool any = false;
  Bounds b;
  auto add = [&](Vector3 p) {
    // Points take the transform's z, so the box is flat even if the object is tilted.
    p.z = pos.z;
    // The first point starts the box; encapsulating into a default Bounds would pull in the
    // origin.
    if (!any) { b = Bounds(p, Vector3::zero()); any = true; }
    else b.Encapsulate(p);
  };
  Vector3 sx = m.MultiplyVector({1, 0, 0}), sy = m.MultiplyVector({0, 1, 0});
  // A circle stays a circle under uneven scale and takes the longer axis: scale (2, 3) with radius
  // 0.5 gives 1.5.
  float scale = std::max(Vector2(sx.x, sx.y).magnitude(), Vector2(sy.x, sy.y).magnitude());
  for (const auto& s : LocalShapes()) {
    if (s.circle) {
      Vector3 c = m.MultiplyPoint({s.center.x, s.center.y, 0});
      float r = s.radius * scale;
      add({c.x - r, c.y - r, 0});
      add({c.x + r, c.y + r, 0});
    } else {
      for (auto p : s.points) add(m.MultiplyPoint({p.x, p.y, 0}));
    }
  }
  if (!any) return Bounds({pos.x, pos.y, pos.z}, Vector3::zero());
  return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  auto& w = PhysicsWorld::Get();
  w.Sync();
  // One fixture containing the point is enough; with no fixtures the answer is false.
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint({point.x, point.y})) return true;
  return false;
}

Vector2 Collider2D::ClosestPoint(Vector2 position) const { return PhysicsWorld::Get().ClosestPoint(position, this); }

bool Collider2D::IsTouching(Collider2D* other) const { return PhysicsWorld::Get().IsTouching(this, other); }
bool Collider2D::IsTouchingLayers(int mask) const { return PhysicsWorld::Get().IsTouchingLayers(this, mask); }

void Collider2D::Awake() {
  // FitToSprite overwrites size and offset, so it runs once; a later Awake keeps values set since
  // then.
  if (addedByCode_ && !fitted_) {
    fitted_ = true;
    FitToSprite();
  }
}

void Collider2D::OnEnable() { PhysicsWorld::Get().Register(this); }
void Collider2D::OnDisable() { PhysicsWorld::Get().Unregister(this); }
void Collider2D::OnDestroy() {
  PhysicsWorld::Get().Unregister(this);
  PhysicsWorld::Get().Forget(this);
}

KILN_COMPONENT_IMPL(Collider2D)

}  // namespace kiln
