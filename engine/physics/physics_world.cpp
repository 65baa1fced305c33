#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/physics/geometry2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/physics/polygon_collider2d.h"

namespace kiln {
namespace {

PhysicsWorld*& Instance() {
  static PhysicsWorld* w = nullptr;
  return w;
}

Collider2D* FromFixture(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

float AngleOf(const Transform* t) {
  Vector3 r = t->rotation() * Vector3::right();
  float a = std::atan2(r.y, r.x);
  return std::isfinite(a) ? a : 0.0f;
}

// Box2D asserts on values that are not finite (and its bounding boxes overflow near the float
// limit): a pose taken from a transform is used only when it is finite and within this range.
constexpr float kPhysicsLimit = 1e15f;
bool Usable(float v) { return std::isfinite(v) && std::fabs(v) <= kPhysicsLimit; }
b2Vec2 UsablePoint(const Vector3& p, b2Vec2 fallback) { return Usable(p.x) && Usable(p.y) ? b2Vec2{p.x, p.y} : fallback; }

// The collider's local-to-world matrix in the frame of a body pose: rel = [a00 a10 a01 a11 tx ty].
void Relative(const Transform* t, const b2Transform& body, float rel[6]) {
  const Matrix4x4& m = t->localToWorldMatrix();
  float c = body.q.c, s = body.q.s;  // R^T = [c s; -s c]
  auto rx = [&](float x, float y) { return c * x + s * y; };
  auto ry = [&](float x, float y) { return -s * x + c * y; };
  rel[0] = rx(m.m[0][0], m.m[0][1]);
  rel[1] = ry(m.m[0][0], m.m[0][1]);
  rel[2] = rx(m.m[1][0], m.m[1][1]);
  rel[3] = ry(m.m[1][0], m.m[1][1]);
  float dx = m.m[3][0] - body.p.x, dy = m.m[3][1] - body.p.y;
  rel[4] = rx(dx, dy);
  rel[5] = ry(dx, dy);
}

b2Vec2 Apply(const float r[6], Vector2 p) { return {r[0] * p.x + r[2] * p.y + r[4], r[1] * p.x + r[3] * p.y + r[5]}; }

bool Differs(const float a[6], const float b[6]) {
  for (int i = 0; i < 6; ++i)
    if (std::fabs(a[i] - b[i]) > 1e-5f) return true;
  return false;
}

float ZOf(const Collider2D* c) { return c->transform() ? c->transform()->position().z : 0.0f; }

// A root transform turned only in the plane (about z).
bool Plain(const Transform* t) {
  const Quaternion q = t->localRotation();
  return !t->parent() && q.x == 0 && q.y == 0;
}

// The transform of a component's object, read inline through the one the component keeps
// (every body and collider is looked at each step; see KeptTransform).
Transform* TransformOf(const Component* c, KeptTransform& kept) {
  const GameObject* go = c->gameObject();
  if (!go) return nullptr;
  if (kept.componentsVersion != go->componentsVersion()) {
    kept.transform = go->transform();
    kept.componentsVersion = go->componentsVersion();
  }
  return kept.transform;
}

// Collects every fixture a Box2D query reports.
struct FixtureCollector : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

}  // namespace

class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld* w) : w_(w) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return w_->ShouldCollide(FromFixture(a), FromFixture(b)); }

 private:
  PhysicsWorld* w_;
};

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld* w) : w_(w) {}
  void BeginContact(b2Contact* c) override { w_->OnContact(c, +1); }
  void EndContact(b2Contact* c) override { w_->OnContact(c, -1); }

 private:
  PhysicsWorld* w_;
};

PhysicsWorld& PhysicsWorld::Get() {
  if (!Instance()) Instance() = new PhysicsWorld();  // lives to the end of the process
  return *Instance();
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2{0, -9.81f})),
      filter_(std::make_unique<Filter>(this)),
      listener_(std::make_unique<Listener>(this)) {
  world_->SetContactFilter(filter_.get());
  world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Reset() {
  PhysicsWorld& w = Get();
  // Components stay registered; their Box2D objects go with the old world.
  for (Collider2D* c : w.colliders_) {
    c->fixtures_.clear();
    c->ownBody_ = nullptr;
    c->fixtureBody_ = nullptr;
    c->shapeDirty_ = true;
  }
  for (Rigidbody2D* rb : w.bodies_) rb->body_ = nullptr;
  w.bodiesChanged_ = true;
  w.world_->SetContactListener(nullptr);  // the old world's teardown tells nobody
  w.world_ = std::make_unique<b2World>(b2Vec2{0, -9.81f});
  w.world_->SetContactFilter(w.filter_.get());
  w.world_->SetContactListener(w.listener_.get());
  w.touching_.clear();
  w.changed_.clear();
  w.overlapKeys_.clear();
  w.stillDirty_ = true;
  w.still_.clear();
  w.quietEpoch_ = 0;
  w.gravity = {0, -9.81f};
  w.queriesHitTriggers = true;
  w.queriesStartInColliders = true;
  std::fill(std::begin(w.ignoredLayers), std::end(w.ignoredLayers), 0u);
  w.ignoredPairs.clear();
}

void PhysicsWorld::Register(Collider2D* c) {
  if (c->registered_) return;
  c->registered_ = true;
  c->shapeDirty_ = true;
  c->order_ = nextOrder_++;
  colliders_.push_back(c);
  CountWanted(c->wanted_, +1);
  NoteReceivers(c);
}

void PhysicsWorld::Unregister(Collider2D* c) {
  if (!c->registered_) return;
  DestroyFixtures(c);
  CountWanted(c->wanted_, -1);
  c->registered_ = false;
  c->bodyOwner_ = nullptr;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  DropPending(c);
}

void PhysicsWorld::NoteReceivers(Collider2D* c) {
  if (c->receiversNoted_) return;
  c->receiversNoted_ = true;
  receiversPending_.push_back(c);
}

void PhysicsWorld::SetWanted(Collider2D* c, unsigned wanted) {
  if (c->registered_) {
    CountWanted(c->wanted_, -1);
    CountWanted(wanted, +1);
  }
  c->wanted_ = wanted;
}

void PhysicsWorld::CountWanted(unsigned wanted, int delta) {
  wantedAll_ = 0;
  for (int bit = 0; bit < 6; ++bit) {
    if (wanted & (1u << bit)) wantedCount_[bit] += delta;
    if (wantedCount_[bit] > 0) wantedAll_ |= 1u << bit;
  }
}

void PhysicsWorld::NoteLearned(Collider2D* self, bool bodySide) {
  if (!bodySide) {
    if (self->registered_) NoteReceivers(self);
    return;
  }
  // The body's receivers answer for every collider on it that sits on another object.
  for (Collider2D* c : colliders_)
    if (c->bodyOwner_ == self->bodyOwner_) NoteReceivers(c);
}

void PhysicsWorld::DropPending(Collider2D* c) {
  if (!c->receiversNoted_) return;
  c->receiversNoted_ = false;
  receiversPending_.erase(std::remove(receiversPending_.begin(), receiversPending_.end(), c), receiversPending_.end());
}

void PhysicsWorld::Register(Rigidbody2D* rb) {
  if (rb->registered_) return;
  rb->registered_ = true;
  bodies_.push_back(rb);
  bodiesChanged_ = true;
  if (rb->hasMovePosition_ || rb->hasMoveRotation_) movesPending_ = true;  // made before it joined
  for (Collider2D* c : colliders_) c->shapeDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody2D* rb) {
  if (!rb->registered_) return;
  DestroyBody(rb);
  Forget(rb);
  rb->registered_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
  bodiesChanged_ = true;
  for (Collider2D* c : colliders_) c->shapeDirty_ = true;
}

void PhysicsWorld::MarkBodyDirty(Rigidbody2D* rb) {
  if (!rb->simulated_) DestroyBody(rb);
  for (Collider2D* c : colliders_) c->shapeDirty_ = true;
}

void PhysicsWorld::EnsureBody(Rigidbody2D* rb) {
  if (rb->body_ || !rb->simulated_ || !rb->registered_ || !rb->transform()) return;
  Transform* t = rb->transform();
  Vector3 p = t->position();
  b2BodyDef def;
  def.type = rb->bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
             : rb->bodyType_ == RigidbodyType2D::Static  ? b2_staticBody
                                                         : b2_dynamicBody;
  def.position = UsablePoint(p, {0, 0});
  def.angle = AngleOf(t);
  if (Usable(rb->velocity_.x) && Usable(rb->velocity_.y)) def.linearVelocity = {rb->velocity_.x, rb->velocity_.y};
  if (Usable(rb->angularVelocity_)) def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
  def.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->body_ = world_->CreateBody(&def);
  bodiesChanged_ = true;
  rb->ApplySettings();
  rb->syncedVersion_ = t->version();
}

void PhysicsWorld::DestroyBody(Rigidbody2D* rb) {
  if (!rb->body_) return;
  stillDirty_ = true;
  for (Collider2D* c : colliders_) {
    if (c->fixtureBody_ == rb->body_) {
      c->fixtures_.clear();
      c->fixtureBody_ = nullptr;
      c->shapeDirty_ = true;
    }
  }
  // Keep what the body was doing, should it come back.
  b2Vec2 v = rb->body_->GetLinearVelocity();
  rb->velocity_ = {v.x, v.y};
  rb->angularVelocity_ = rb->body_->GetAngularVelocity() * Mathf::Rad2Deg;
  world_->DestroyBody(rb->body_);
  rb->body_ = nullptr;
  bodiesChanged_ = true;
}

void PhysicsWorld::DestroyFixtures(Collider2D* c) {
  stillDirty_ = true;
  if (c->ownBody_) {
    world_->DestroyBody(c->ownBody_);  // takes its fixtures with it
    c->ownBody_ = nullptr;
  } else if (c->fixtureBody_) {
    for (b2Fixture* f : c->fixtures_) c->fixtureBody_->DestroyFixture(f);
    if (c->bodyOwner_ && c->bodyOwner_->body_ == c->fixtureBody_) c->bodyOwner_->ApplySettings();
  }
  c->fixtures_.clear();
  c->fixtureBody_ = nullptr;
  c->shapeDirty_ = true;
}

inline void PhysicsWorld::NoteStepPose(Rigidbody2D* rb) {
  const b2Body* b = rb->body_;
  rb->stepAngle_ = b->GetAngle();
  b2Vec2 p = b->GetPosition();
  rb->frozenPosition_ = {p.x, p.y};
}

inline bool PhysicsWorld::RiderInLine(Collider2D* c) {
  // The body's walk of this sync left rb->syncedVersion_ at its transform's version, which is
  // this collider's transform, too (see SyncCollider for the write-back case).
  Rigidbody2D* rb = c->bodyOwner_;
  if (!rb || !c->onBodyTransform_ || c->shapeDirty_ || !rb->simulated_ || !rb->body_ || c->fixtureBody_ != rb->body_)
    return false;
  const uint64_t v = rb->syncedVersion_;
  if (c->syncedVersion_ == v) return true;
  if (c->syncedVersion_ != rb->writeFrom_ || v != rb->writeTo_) return false;
  c->syncedVersion_ = v;
  return true;
}

inline void PhysicsWorld::SyncBody(Rigidbody2D* rb, bool& dynamicBodies) {
  if (!rb->body_) EnsureBody(rb);
  if (!rb->body_) return;
  if (!dynamicBodies) dynamicBodies = rb->body_->GetType() == b2_dynamicBody;
  Transform* t = TransformOf(rb, rb->keptTransform_);
  if (t && t->version() != rb->syncedVersion_) {
    Vector3 p = t->position();
    rb->body_->SetTransform(UsablePoint(p, rb->body_->GetPosition()), AngleOf(t));
    rb->body_->SetAwake(true);
    rb->syncedVersion_ = t->version();
  }
}

void PhysicsWorld::Sync(bool forStep) {
  if (stepping_) return;
  bool dynamicBodies = false;
  for (Rigidbody2D* rb : bodies_) {
    if (rb->simulated_) SyncBody(rb, dynamicBodies);
    // What the step's write-back measures the step's change from (the colliders below do not
    // move bodies; waiting moves are noted again when they are made).
    if (forStep && rb->body_) NoteStepPose(rb);
  }
  // Static colliders that only moved may wait while nothing of the step can meet them.
  const bool mayWait = forStep && !dynamicBodies;
  std::vector<Collider2D*>& moved = movedScratch_;
  std::vector<Collider2D*>& seekers = seekersScratch_;
  moved.clear();
  seekers.clear();
  for (Collider2D* c : colliders_) {
    // A collider riding on its body is known to be in line from the walk above, without a look
    // at its object and transform.
    if (!RiderInLine(c)) {
      Transform* t = TransformOf(c, c->keptTransform_);
      if (!t) continue;
      if (c->shapeDirty_ || t->version() != c->syncedVersion_) {
        if (mayWait && OnlyMoved(c, t)) {
          moved.push_back(c);
          continue;
        }
        SyncCollider(c);
      }
    }
    if (mayWait && (c->isTrigger_ || (c->bodyOwner_ && c->bodyOwner_->useFullKinematicContacts_))) seekers.push_back(c);
  }
  if (!moved.empty()) SyncMoved(moved, seekers, mayWait);
}

bool PhysicsWorld::OnlyMoved(Collider2D* c, const Transform* t) const {
  // A static collider of its own (no body up the chain), in place, on a root transform of the
  // same scale turned only in the plane: its fixtures keep their shape about its position.
  // So it was at the last sync, too.
  return !c->shapeDirty_ && !c->isTrigger_ && !c->usedByComposite_ && c->ownBody_ && c->fixtureBody_ == c->ownBody_ &&
         !c->bodyOwner_ && c->syncedPlain_ && Plain(t) && t->localScale() == c->syncedScale_ && !c->attachedRigidbody();
}

void PhysicsWorld::SyncMoved(const std::vector<Collider2D*>& moved, const std::vector<Collider2D*>& seekers, bool mayWait) {
  // The step meets static colliders through dynamic bodies (none here) and through the overlap
  // pass's triggers; a moved static collider far from every trigger, where it was and where it
  // is, is left where the world has it until the step or a query needs it. Triggers that the
  // step may move (on bodies) keep everything in line.
  constexpr size_t kMostSeekers = 8;
  std::vector<b2AABB>& near = seekerBoxesScratch_;
  near.clear();
  bool wait = mayWait && seekers.size() <= kMostSeekers;
  for (size_t i = 0; wait && i < seekers.size(); ++i) {
    Collider2D* s = seekers[i];
    if (s->fixtures_.empty() || !s->fixtureBody_) continue;
    if (s->fixtureBody_->GetType() != b2_staticBody) wait = false;
    for (b2Fixture* f : s->fixtures_)
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) near.push_back(f->GetAABB(child));
  }
  const float margin = 4 * b2_linearSlop;
  auto clear = [&](b2Vec2 center, float reach) {
    b2AABB box;
    box.lowerBound = {center.x - reach - margin, center.y - reach - margin};
    box.upperBound = {center.x + reach + margin, center.y + reach + margin};
    for (const b2AABB& n : near)
      if (b2TestOverlap(box, n)) return false;
    return true;
  };
  if (wait && near.empty()) return;  // nothing to meet: all wait
  for (Collider2D* c : moved) {
    if (wait) {
      Vector3 p = c->gameObject()->transform()->localPosition();
      if (clear(c->ownBody_->GetPosition(), c->reach_) && clear({p.x, p.y}, c->reach_)) continue;
    }
    SyncCollider(c);
  }
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
  Transform* t = c->transform();
  if (!t) return;
  uint64_t v = t->version();
  if (!c->shapeDirty_ && v == c->syncedVersion_) return;
  // A collider on its body's own transform, which only the body's last write-back moved: it
  // did not move against the body.
  if (Rigidbody2D* owner = c->bodyOwner_; !c->shapeDirty_ && owner && c->onBodyTransform_ && owner->body_ &&
                                          c->fixtureBody_ == owner->body_ && c->syncedVersion_ == owner->writeFrom_ &&
                                          v == owner->writeTo_) {
    c->syncedVersion_ = v;
    return;
  }
  Rigidbody2D* rb = c->attachedRigidbody();
  Rigidbody2D* const ownerBefore = c->bodyOwner_;
  float rel[6];
  if (rb) {
    if (c->ownBody_) DestroyFixtures(c);
    if (!rb->registered_ || !rb->simulated_ || !rb->body_) {
      // A body that is not simulated takes its colliders out of the world.
      if (c->fixtureBody_) DestroyFixtures(c);
    } else {
      Relative(t, rb->body_->GetTransform(), rel);
      if (c->shapeDirty_ || c->fixtureBody_ != rb->body_ || Differs(rel, c->relative_)) {
        if (c->fixtureBody_) DestroyFixtures(c);
        std::copy(rel, rel + 6, c->relative_);
        c->bodyOwner_ = rb;
        BuildFixtures(c);
        if (!c->fixtures_.empty()) c->fixtureBody_ = rb->body_;
        rb->ApplySettings();
      }
    }
  } else {
    if (c->fixtureBody_ && c->fixtureBody_ != c->ownBody_) DestroyFixtures(c);
    Vector3 p = t->position();
    float angle = AngleOf(t);
    if (!c->ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = UsablePoint(p, {0, 0});
      def.angle = angle;
      c->ownBody_ = world_->CreateBody(&def);
    } else {
      const b2Transform& xf = c->ownBody_->GetTransform();
      b2Vec2 q = UsablePoint(p, xf.p);
      if (xf.p.x != q.x || xf.p.y != q.y || std::fabs(c->ownBody_->GetAngle() - angle) > 1e-7f)
        c->ownBody_->SetTransform(q, angle);
    }
    Relative(t, c->ownBody_->GetTransform(), rel);
    if (c->shapeDirty_ || c->fixtureBody_ != c->ownBody_ || Differs(rel, c->relative_)) {
      for (b2Fixture* f : c->fixtures_) c->ownBody_->DestroyFixture(f);
      c->fixtures_.clear();
      std::copy(rel, rel + 6, c->relative_);
      c->fixtureBody_ = nullptr;
      BuildFixtures(c);
      c->fixtureBody_ = c->ownBody_;
    }
  }
  c->bodyOwner_ = rb;
  // Messages also go to the body's object.
  if (ownerBefore != rb) NoteReceivers(c);
  c->onBodyTransform_ = rb && rb->gameObject() == c->gameObject();
  c->syncedScale_ = t->localScale();
  c->syncedPlain_ = Plain(t);
  c->syncedVersion_ = v;
  c->shapeDirty_ = false;
}

// Makes the fixtures of `c` on its body (own static body, or its rigidbody's) from its local
// shapes mapped through c->relative_. Degenerate pieces are left out.
void PhysicsWorld::BuildFixtures(Collider2D* c) {
  b2Body* body = c->ownBody_ ? c->ownBody_ : (c->bodyOwner_ ? c->bodyOwner_->body_ : nullptr);
  if (!body) return;
  stillDirty_ = true;
  const float* r = c->relative_;
  float scale = std::max(std::hypot(r[0], r[1]), std::hypot(r[2], r[3]));
  b2FixtureDef def;
  def.density = c->density_ > 0 && Usable(c->density_) ? c->density_ : 0.0001f;
  const PhysicsMaterial2D* mat = c->material_ ? c->material_.get()
                                 : (c->bodyOwner_ && c->bodyOwner_->material_ ? c->bodyOwner_->material_.get() : nullptr);
  def.friction = mat ? mat->friction : c->friction_;
  def.restitution = mat ? mat->bounciness : c->bounciness_;
  if (!Usable(def.friction) || def.friction < 0) def.friction = 0;
  if (!Usable(def.restitution) || def.restitution < 0) def.restitution = 0;
  def.isSensor = c->isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(c);
  c->reach_ = 0;
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    c->fixtures_.push_back(body->CreateFixture(&def));
    // How far the shape reaches from the body's origin, whichever way the body turns.
    if (shape.GetType() == b2Shape::e_circle) {
      const auto& circle = static_cast<const b2CircleShape&>(shape);
      c->reach_ = std::max(c->reach_, circle.m_p.Length() + circle.m_radius);
    } else if (shape.GetType() == b2Shape::e_polygon) {
      const auto& poly = static_cast<const b2PolygonShape&>(shape);
      for (int32 i = 0; i < poly.m_count; ++i) c->reach_ = std::max(c->reach_, poly.m_vertices[i].Length() + poly.m_radius);
    } else {
      c->reach_ = INFINITY;
    }
  };
  for (const ColliderShape& s : c->LocalShapes()) {
    if (s.circle) {
      float radius = s.radius * scale;
      if (!(radius > 1e-4f) || !Usable(radius)) continue;
      b2CircleShape circle;
      circle.m_p = Apply(r, s.center);
      if (!Usable(circle.m_p.x) || !Usable(circle.m_p.y)) continue;
      circle.m_radius = radius;
      add(circle);
      continue;
    }
    std::vector<Vector2> pts;
    pts.reserve(s.points.size());
    for (Vector2 p : s.points) {
      b2Vec2 q = Apply(r, p);
      if (!Usable(q.x) || !Usable(q.y)) { pts.clear(); break; }
      pts.push_back({q.x, q.y});
    }
    auto hull = ConvexHull(pts);
    // Box2D welds points closer than half a slop; keep only hulls it will accept.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vector2> kept;
    for (Vector2 p : hull) {
      bool near = false;
      for (Vector2 k : kept)
        if ((p - k).sqrMagnitude() < weld * weld) { near = true; break; }
      if (!near) kept.push_back(p);
    }
    DropFlatTurns(kept);
    // Box2D asserts on an area below its float epsilon (twice the area is measured here).
    if (kept.size() < 3 || std::fabs(SignedArea2(kept)) < 1e-6f) {
      // Too small to be a polygon: a small circle keeps it touchable.
      if (kept.empty()) continue;
      Vector2 lo = kept[0], hi = kept[0];
      for (Vector2 p : kept) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      float radius = std::max((hi - lo).magnitude() * 0.5f, 1e-3f);
      b2CircleShape circle;
      circle.m_p = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
      circle.m_radius = radius;
      add(circle);
      continue;
    }
    // Convex pieces of at most eight vertices.
    auto emit = [&](const std::vector<Vector2>& poly) {
      if (std::fabs(SignedArea2(poly)) < 1e-6f) return;  // a sliver of a fan: nothing to hold
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < poly.size(); ++i) v[i] = {poly[i].x, poly[i].y};
      b2PolygonShape shape;
      shape.Set(v, int32(poly.size()));
      add(shape);
    };
    if (kept.size() <= size_t(b2_maxPolygonVertices)) {
      emit(kept);
    } else {
      for (size_t i = 1; i + 1 < kept.size(); i += 6) {
        std::vector<Vector2> fan = {kept[0]};
        for (size_t j = i; j < std::min(kept.size(), i + 7); ++j) fan.push_back(kept[j]);
        if (fan.size() >= 3) emit(fan);
      }
    }
  }
}

bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b) return false;
  GameObject* ga = a->gameObject();
  GameObject* gb = b->gameObject();
  if (ga && gb) {
    int la = ga->layer & 31, lb = gb->layer & 31;
    if (ignoredLayers[la] & (1u << lb)) return false;
  }
  if (!ignoredPairs.empty()) {
    int64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    if (ignoredPairs.count({std::min(x, y), std::max(x, y)})) return false;
  }
  return true;
}

Collider2D* PhysicsWorld::Reported(Collider2D* c) {
  if (!c || !c->usedByComposite_ || c->destroyed()) return c;
  CompositeCollider2D* comp = c->composite();
  return comp ? comp : c;
}

bool PhysicsWorld::Passes(const Collider2D* c, int mask, float minDepth, float maxDepth) {
  GameObject* go = c->gameObject();
  if (!go || !(mask & (1 << (go->layer & 31)))) return false;
  float z = ZOf(c);
  return z >= minDepth && z <= maxDepth;
}

void PhysicsWorld::Step(float dt) {
  // No step inside a step or inside its messages.
  if (stepping_ || dispatching_ || !(dt > 0) || !std::isfinite(dt)) return;
  Sync(true);  // also notes every body's pose before the step
  if (Usable(gravity.x) && Usable(gravity.y)) world_->SetGravity({gravity.x, gravity.y});
  if (movesPending_) ApplyMoves();
  stepping_ = true;
  world_->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
  stepping_ = false;
  WriteBack();
  OverlapPass();
  Dispatch();
}

void PhysicsWorld::ApplyMoves() {
  movesPending_ = false;
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) continue;
    b2Body* b = rb->body_;
    if (!b) {
      movesPending_ = true;  // kept for when the body is in the world again
      continue;
    }
    b2Vec2 p = rb->hasMovePosition_ ? b2Vec2{rb->movePosition_.x, rb->movePosition_.y} : b->GetPosition();
    float a = rb->hasMoveRotation_ ? rb->moveRotation_ * Mathf::Deg2Rad : b->GetAngle();
    b->SetTransform(p, a);
    b->SetAwake(true);
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    NoteStepPose(rb);
  }
}

void PhysicsWorld::WriteBack() {
  if (bodiesChanged_) {
    bodiesChanged_ = false;
    bodyOf_.clear();
    for (Rigidbody2D* rb : bodies_) bodyOf_.push_back(rb->body_);
  }
  // The Box2D bodies were just stepped, so reading them is cheap; a body's component is read
  // only when its body is awake.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    b2Body* b = bodyOf_[i];
    if (!b || b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    Rigidbody2D* rb = bodies_[i];
    int frozen = int(rb->constraints_);
    if (frozen & 3) {
      b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
      if (frozen & 1) { p.x = rb->frozenPosition_.x; v.x = 0; }
      if (frozen & 2) { p.y = rb->frozenPosition_.y; v.y = 0; }
      b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    Transform* t = TransformOf(rb, rb->keptTransform_);
    if (!t) continue;
    const uint64_t before = t->version();
    b2Vec2 p = b->GetPosition();
    float turn = b->GetAngle() - rb->stepAngle_;
    const bool turned = std::fabs(turn) > 1e-7f;
    if (!t->parent()) {
      // A root transform's world pose is its local one: no matrix to make; a move and a turn
      // are one change.
      Vector3 cur = t->localPosition();
      const bool moved = p.x != cur.x || p.y != cur.y;
      if (turned) {
        Quaternion q = Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3::forward()) * t->localRotation();
        if (moved) t->SetPositionRotationAndLocalScale({p.x, p.y, cur.z}, q, t->localScale());
        else t->set_localRotation(q);
      } else if (moved) {
        t->set_localPosition({p.x, p.y, cur.z});
      }
    } else {
      Vector3 cur = t->position();
      if (p.x != cur.x || p.y != cur.y) t->set_position({p.x, p.y, cur.z});
      if (turned) t->set_rotation(Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3::forward()) * t->rotation());
    }
    if (t->version() != before) {
      // Colliders on this transform that were in line before the write still are (see SyncCollider).
      rb->writeFrom_ = before;
      rb->writeTo_ = t->version();
    }
    rb->syncedVersion_ = t->version();
  }
}

PhysicsWorld::Touch& PhysicsWorld::Mark(Collider2D* x, Collider2D* y, bool& swapped) {
  swapped = x->GetInstanceID() > y->GetInstanceID();
  Collider2D* a = swapped ? y : x;
  Collider2D* b = swapped ? x : y;
  PairKey key{a->GetInstanceID(), b->GetInstanceID()};
  auto [it, inserted] = touching_.try_emplace(key);
  Touch& t = it->second;
  if (inserted) {
    t.a = a;
    t.b = b;
  }
  if (!t.changed) {
    t.changed = true;
    t.wasTouching = t.touching();
    changed_.push_back(key);
  }
  return t;
}

void PhysicsWorld::OnContact(b2Contact* k, int delta) {
  b2Fixture* fa = k->GetFixtureA();
  b2Fixture* fb = k->GetFixtureB();
  Collider2D* x = Reported(FromFixture(fa));
  Collider2D* y = Reported(FromFixture(fb));
  if (!x || !y || x == y) return;
  bool swapped = false;
  Touch& t = Mark(x, y, swapped);
  t.contacts = std::max(0, t.contacts + delta);
  t.trigger = fa->IsSensor() || fb->IsSensor();
  if (delta > 0 && !t.trigger) {
    t.contact = k;
    t.contactSwap = swapped ? 1 : 0;
  } else if (t.contact == k) {
    t.contact = nullptr;
  }
}

bool PhysicsWorld::StillUnchanged() {
  if (stillDirty_) {
    stillDirty_ = false;
    still_.clear();
    for (Collider2D* c : colliders_)
      if (!c->fixtures_.empty() && c->fixtureBody_ && c->fixtureBody_->GetType() != b2_dynamicBody) still_.push_back({c});
    return false;
  }
  bool same = std::equal(std::begin(ignoredLayers), std::end(ignoredLayers), std::begin(seenIgnoredLayers_)) &&
              ignoredPairs == seenIgnoredPairs_;
  for (const Still& s : still_) {
    if (!same) break;
    same = s.Matches(Still::Of(s.c));
  }
  return same;
}

PhysicsWorld::Still PhysicsWorld::Still::Of(Collider2D* c) {
  Still s{c};
  b2Body* body = c->fixtureBody_;
  s.body = body;
  s.xf = body->GetTransform();
  s.type = body->GetType();
  s.layer = c->gameObject() ? c->gameObject()->layer : 0;
  s.trigger = c->isTrigger_;
  s.full = c->bodyOwner_ && c->bodyOwner_->useFullKinematicContacts_ && s.type == b2_kinematicBody;
  s.part = c->usedByComposite_;
  return s;
}

bool PhysicsWorld::Still::Matches(const Still& o) const {
  // A part of a composite reports as a collider that may come and go: always looked at again.
  return !part && !o.part && body == o.body && xf.p.x == o.xf.p.x && xf.p.y == o.xf.p.y && xf.q.s == o.xf.q.s &&
         xf.q.c == o.xf.q.c && type == o.type && layer == o.layer && trigger == o.trigger && full == o.full;
}

void PhysicsWorld::OverlapPass() {
  // Pairs of non-dynamic colliders change only when one of them moves or changes, or the
  // collision settings do.
  if (StillUnchanged()) return;
  std::copy(std::begin(ignoredLayers), std::end(ignoredLayers), std::begin(seenIgnoredLayers_));
  if (seenIgnoredPairs_ != ignoredPairs) seenIgnoredPairs_ = ignoredPairs;
  struct Found {
    PairKey key;
    Collider2D* x;
    Collider2D* y;
    bool trigger;
    bool operator<(const Found& o) const { return key < o.key; }
  };
  std::vector<Found> found;
  FixtureCollector query;
  for (Still& s : still_) {
    s = Still::Of(s.c);
    Collider2D* c = s.c;
    b2Body* body = s.body;
    const bool full = s.full;
    if (!c->isTrigger_ && !full) continue;
    for (b2Fixture* f : c->fixtures_) {
      for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
        query.found.clear();
        world_->QueryAABB(&query, f->GetAABB(child));
        for (b2Fixture* g : query.found) {
          Collider2D* o = FromFixture(g);
          if (!o || o == c || g->GetBody() == body || g->GetBody()->GetType() == b2_dynamicBody) continue;
          bool trigger = c->isTrigger_ || o->isTrigger_;
          if (!trigger && !full) continue;
          if (!ShouldCollide(c, o)) continue;
          Collider2D* rx = Reported(c);
          Collider2D* ry = Reported(o);
          if (rx == ry) continue;
          bool hit = false;
          for (int32 gc = 0; gc < g->GetShape()->GetChildCount() && !hit; ++gc)
            hit = b2TestOverlap(f->GetShape(), child, g->GetShape(), gc, body->GetTransform(), g->GetBody()->GetTransform());
          if (!hit) continue;
          int64_t ix = rx->GetInstanceID(), iy = ry->GetInstanceID();
          found.push_back({{std::min(ix, iy), std::max(ix, iy)}, rx, ry, trigger});
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key == b.key; }),
              found.end());
  // Pairs that stopped overlapping, then the ones found now.
  size_t i = 0;
  for (const PairKey& key : overlapKeys_) {
    while (i < found.size() && found[i].key < key) ++i;
    if (i < found.size() && found[i].key == key) continue;
    auto it = touching_.find(key);
    if (it == touching_.end()) continue;
    bool swapped = false;
    Mark(it->second.a, it->second.b, swapped).overlap = false;
  }
  overlapKeys_.clear();
  for (const Found& f : found) {
    bool swapped = false;
    Touch& t = Mark(f.x, f.y, swapped);
    t.overlap = true;
    if (!t.contacts) t.trigger = f.trigger;
    overlapKeys_.push_back(f.key);
  }
}

void PhysicsWorld::Forget(Collider2D* c) {
  stillDirty_ = true;
  DropPending(c);
  for (auto it = touching_.begin(); it != touching_.end();)
    it = (it->second.a == c || it->second.b == c) ? touching_.erase(it) : std::next(it);
  if (dispatching_) dead_.push_back(c);
}

void PhysicsWorld::Forget(Rigidbody2D* rb) {
  for (Collider2D* c : colliders_)
    if (c->bodyOwner_ == rb) c->bodyOwner_ = nullptr;
}

PhysicsReceivers& PhysicsWorld::ReceiversOf(std::shared_ptr<PhysicsReceivers>& cache, GameObject* go) {
  if (!cache) cache = std::make_shared<PhysicsReceivers>();
  PhysicsReceivers& r = *cache;
  const auto& comps = go->components();
  if (r.data != comps.data() || r.count != comps.size()) {
    r.data = comps.data();
    r.count = comps.size();
    r.list.clear();
    for (const auto& comp : comps)
      if (auto* cb = dynamic_cast<IPhysicsCallbacks*>(comp.get())) r.list.emplace_back(comp.get(), cb);
    UpdateWanted(r);
  } else if (r.classesSeen != Get().skippedVersion_) {
    UpdateWanted(r);
  }
  return r;
}

void PhysicsWorld::UpdateWanted(PhysicsReceivers& r) {
  PhysicsWorld& w = Get();
  r.wanted = 0;
  for (auto& [c, cb] : r.list) {
    w.NoteSkipped(cb);
    r.wanted |= ~w.Skipped(cb) & 63u;
  }
  r.classesSeen = w.skippedVersion_;
}

unsigned PhysicsWorld::Skipped(IPhysicsCallbacks* cb) const {
  const std::type_info& type = typeid(*cb);
  for (const auto& [t, bits] : skippedByClass_)
    if (*t == type) return bits | cb->physicsMessagesUnused();
  return cb->physicsMessagesUnused();
}

void PhysicsWorld::NoteSkipped(IPhysicsCallbacks* cb) {
  const unsigned found = cb->physicsMessagesUnused();
  if (!found) return;
  const std::type_info& type = typeid(*cb);
  for (auto& [t, bits] : skippedByClass_) {
    if (*t != type) continue;
    if ((bits | found) != bits) {
      bits |= found;
      ++skippedVersion_;
    }
    return;
  }
  skippedByClass_.emplace_back(&type, found);
  ++skippedVersion_;
}

unsigned PhysicsWorld::Wanted(Collider2D* c) {
  unsigned w = 0;
  if (GameObject* go = c->gameObject()) w |= ReceiversOf(c->receivers_, go).wanted;
  if (Rigidbody2D* rb = c->bodyOwner_; rb && rb->gameObject() && rb->gameObject() != c->gameObject())
    w |= ReceiversOf(rb->receivers_, rb->gameObject()).wanted;
  return w;
}

void PhysicsWorld::Deliver(int kind, const Pair& p, const Manifold* m, bool selfIsA, Collision2D& col) {
  enum { Enter, Stay, Exit };
  static const unsigned kBits[2][3] = {{8, 16, 32}, {1, 2, 4}};  // [trigger][kind]
  const unsigned bit = kBits[p.trigger ? 1 : 0][kind];
  auto dead = [&](const Collider2D* c) { return std::find(dead_.begin(), dead_.end(), c) != dead_.end(); };
  auto gone = [&](const Collider2D* x, const Collider2D* y) { return !dead_.empty() && (dead(x) || dead(y)); };
  Collider2D* self = selfIsA ? p.a : p.b;
  Collider2D* other = selfIsA ? p.b : p.a;
  if (!(self->wanted_ & bit) || gone(self, other)) return;
  for (int side = 0; side < 2; ++side) {
    if (gone(self, other)) return;
    GameObject* target = nullptr;
    std::shared_ptr<PhysicsReceivers>* cache = nullptr;
    if (side == 0) {
      target = self->gameObject();
      cache = &self->receivers_;
    } else if (Rigidbody2D* rb = self->bodyOwner_; rb && rb->gameObject() != self->gameObject()) {
      target = rb->gameObject();
      cache = &rb->receivers_;
    }
    if (!target) continue;
    PhysicsReceivers& r = ReceiversOf(*cache, target);
    if (!(r.wanted & bit)) continue;
    // The list holds plain pointers: valid while the object's component list is unchanged,
    // which is checked before every call (a handler may add or remove components).
    const unsigned wantedBefore = r.wanted;
    std::vector<Component*>& called = calledScratch_;
    called.clear();
    for (size_t i = 0; i < r.list.size(); ++i) {
      if (gone(self, other)) return;
      if (r.data != target->components().data() || r.count != target->components().size()) {
        ReceiversOf(*cache, target);
        i = size_t(-1);  // start over, skipping those already called
        continue;
      }
      auto [comp, cb] = r.list[i];
      if (comp->destroyed() || (Skipped(cb) & bit)) continue;
      if (std::find(called.begin(), called.end(), comp) != called.end()) continue;
      called.push_back(comp);
      if (p.trigger) {
        if (kind == Enter) cb->OnTriggerEnter2D(other);
        else if (kind == Stay) cb->OnTriggerStay2D(other);
        else cb->OnTriggerExit2D(other);
        continue;
      }
      col.collider = other;
      col.otherCollider = self;
      col.rigidbody = other->bodyOwner_;
      col.otherRigidbody = self->bodyOwner_;
      auto vel = [](Rigidbody2D* rb) {
        if (!rb || !rb->body_) return Vector2{};
        b2Vec2 v = rb->body_->GetLinearVelocity();
        return Vector2{v.x, v.y};
      };
      col.relativeVelocity = vel(self->bodyOwner_) - vel(other->bodyOwner_);
      col.contacts.clear();
      if (kind != Exit && m) {
        // Our normal points from the other collider to this one.
        b2Vec2 n = selfIsA ? -m->normal : m->normal;
        for (int k = 0; k < m->pointCount; ++k) {
          ContactPoint2D cp;
          cp.point = {m->points[k].x, m->points[k].y};
          cp.normal = {n.x, n.y};
          cp.separation = m->separations[k];
          cp.collider = other;
          cp.otherCollider = self;
          col.contacts.push_back(cp);
        }
      }
      if (kind == Enter) cb->OnCollisionEnter2D(col);
      else if (kind == Stay) cb->OnCollisionStay2D(col);
      else cb->OnCollisionExit2D(col);
    }
    UpdateWanted(r);
    if (r.wanted != wantedBefore) NoteLearned(self, side == 1);
  }
}

void PhysicsWorld::Dispatch() {
  enum { Enter, Stay, Exit };
  struct Event {
    int kind;
    Pair pair;
  };
  auto pairOf = [](const Touch& t) {
    Pair p;
    p.a = t.a;
    p.b = t.b;
    p.ka = t.a->GetInstanceID();
    p.kb = t.b->GetInstanceID();
    p.trigger = t.trigger;
    p.contact = t.contact;
    p.contactSwap = t.contactSwap;
    return p;
  };
  // Which messages each collider's receivers take: for all colliders when takers were made or
  // destroyed or a class of them was found to skip a message; else for those that joined,
  // changed bodies or whose receivers learned.
  if (const uint64_t generation = IPhysicsCallbacks::Generation();
      generation != receiversSeen_ || skippedVersion_ != skippedSeen_) {
    receiversSeen_ = generation;
    skippedSeen_ = skippedVersion_;
    for (Collider2D* c : colliders_) SetWanted(c, Wanted(c));
    ++wantedEpoch_;
  }
  if (!receiversPending_.empty()) ++wantedEpoch_;
  for (Collider2D* c : receiversPending_) {
    c->receiversNoted_ = false;
    SetWanted(c, Wanted(c));
  }
  receiversPending_.clear();
  const unsigned wantedAll = wantedAll_;
  ++step_;
  std::vector<Event> events;
  // The two lists trade places, keeping their room: pairs marked while messages run go to the
  // next step's.
  std::vector<PairKey>& changed = changedScratch_;
  changed.clear();
  changed.swap(changed_);
  // Whether a pair in touch has a receiver that takes the stays of its kind.
  auto wantsStay = [&](Touch& t) {
    if (t.wantedEpoch != wantedEpoch_) {
      t.wantedEpoch = wantedEpoch_;
      t.wanted = t.a->wanted_ | t.b->wanted_;
    }
    return (t.wanted & (t.trigger ? 2u : 16u)) != 0;
  };
  // No pair took stays when all were last looked at, with the same receivers: only pairs that
  // changed since can.
  bool quiet = quietEpoch_ == wantedEpoch_;
  // Messages in the order the colliders were made, whatever order Box2D found them in.
  std::sort(changed.begin(), changed.end());
  for (const PairKey& key : changed) {
    auto it = touching_.find(key);
    if (it == touching_.end()) continue;
    Touch& t = it->second;
    t.changed = false;
    bool now = t.touching();
    if (!t.wasTouching && now) {
      t.enteredStep = step_;
      events.push_back({Enter, pairOf(t)});
    } else if (t.wasTouching && !now) {
      // Colliders that left the world since the last step still hear their exits.
      if (!t.a->registered_ || !t.b->registered_) ++wantedEpoch_;
      if (!t.a->registered_) SetWanted(t.a, Wanted(t.a));
      if (!t.b->registered_) SetWanted(t.b, Wanted(t.b));
      events.push_back({Exit, pairOf(t)});
      touching_.erase(it);
      continue;
    } else if (!now) {
      touching_.erase(it);
      continue;
    }
    if (quiet && wantsStay(t)) quiet = false;
  }
  quiet = quiet && quietEpoch_ == wantedEpoch_;
  // Stays, for pairs that were in touch before this step, when some receiver takes them.
  if ((wantedAll & (2u | 16u)) && !quiet) {
    bool any = false;
    for (auto& [key, t] : touching_) {
      if (!t.touching() || !(wantedAll & (t.trigger ? 2u : 16u)) || !wantsStay(t)) continue;
      any = true;
      if (t.enteredStep != step_) events.push_back({Stay, pairOf(t)});
    }
    quietEpoch_ = any ? 0 : wantedEpoch_;
  }
  if (events.empty()) return;
  // Contact points for the collision messages someone takes, before any handler runs.
  std::vector<Manifold> manifolds;
  std::vector<int> manifoldOf(events.size(), -1);
  for (size_t k = 0; k < events.size(); ++k) {
    const Event& e = events[k];
    if (e.pair.trigger || !e.pair.contact || e.kind == Exit) continue;
    unsigned bit = e.kind == Enter ? 8u : 16u;
    if (!((e.pair.a->wanted_ | e.pair.b->wanted_) & bit)) continue;
    b2WorldManifold wm;
    e.pair.contact->GetWorldManifold(&wm);
    Manifold m;
    m.pointCount = e.pair.contact->GetManifold()->pointCount;
    // Box2D's normal points from its fixture A to B; A is our a unless swapped.
    m.normal = e.pair.contactSwap ? -wm.normal : wm.normal;
    for (int i = 0; i < m.pointCount; ++i) {
      m.points[i] = wm.points[i];
      m.separations[i] = wm.separations[i];
    }
    manifoldOf[k] = int(manifolds.size());
    manifolds.push_back(m);
  }
  dispatching_ = true;
  dead_.clear();
  Collision2D scratch;
  for (size_t k = 0; k < events.size(); ++k) {
    const Event& e = events[k];
    const Manifold* m = manifoldOf[k] >= 0 ? &manifolds[size_t(manifoldOf[k])] : nullptr;
    Deliver(e.kind, e.pair, m, true, scratch);
    Deliver(e.kind, e.pair, m, false, scratch);
  }
  dispatching_ = false;
  dead_.clear();
}

std::vector<PhysicsWorld::Hit> PhysicsWorld::RayCastAll(Vector2 origin, Vector2 direction, float distance, int mask,
                                                       float minDepth, float maxDepth) {
  Sync();
  std::vector<Hit> raw;
  float len = direction.magnitude();
  Vector2 d = len > 1e-8f ? direction / len : Vector2{};
  float dist = std::isfinite(distance) ? std::max(0.0f, distance) : 1e6f;
  dist = std::min(dist, 1e6f);
  auto usable = [&](b2Fixture* f) { return queriesHitTriggers || !f->IsSensor(); };
  if (len > 1e-8f && dist > 0) {
    struct Cast : b2RayCastCallback {
      std::vector<Hit>* out;
      std::function<bool(b2Fixture*)> ok;
      float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        if (ok(f)) out->push_back({FromFixture(f), fraction, 0, {p.x, p.y}, {n.x, n.y}});
        return 1;  // keep going: every hit is wanted
      }
    } cast;
    cast.out = &raw;
    cast.ok = usable;
    b2Vec2 p1{origin.x, origin.y};
    b2Vec2 p2{origin.x + d.x * dist, origin.y + d.y * dist};
    world_->RayCast(&cast, p1, p2);
  }
  if (queriesStartInColliders || len <= 1e-8f) {
    FixtureCollector query;
    b2AABB box;
    box.lowerBound = {origin.x - 1e-4f, origin.y - 1e-4f};
    box.upperBound = {origin.x + 1e-4f, origin.y + 1e-4f};
    world_->QueryAABB(&query, box);
    for (b2Fixture* f : query.found)
      if (usable(f) && f->TestPoint({origin.x, origin.y})) raw.push_back({FromFixture(f), 0, 0, origin, -d});
  }
  // One hit per collider (the nearest), filtered, nearest first.
  std::map<Collider2D*, Hit> best;
  for (Hit& h : raw) {
    Collider2D* c = Reported(h.collider);
    if (!c || !Passes(c, mask, minDepth, maxDepth)) continue;
    h.collider = c;
    auto it = best.find(c);
    if (it == best.end() || h.fraction < it->second.fraction) best[c] = h;
  }
  std::vector<Hit> hits;
  for (auto& [c, h] : best) {
    h.distance = h.fraction * dist;
    hits.push_back(h);
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    float za = ZOf(a.collider), zb = ZOf(b.collider);
    if (za != zb) return za < zb;
    return a.collider->order_ < b.collider->order_;
  });
  return hits;
}

std::vector<Collider2D*> PhysicsWorld::OverlapShape(const b2Shape& shape, const b2Transform& xf, int mask, float minDepth,
                                                    float maxDepth, bool exactPoint, Vector2 point) {
  Sync();
  FixtureCollector query;
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  world_->QueryAABB(&query, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : query.found) {
    if (!queriesHitTriggers && f->IsSensor()) continue;
    bool hit = false;
    if (exactPoint) {
      hit = f->TestPoint({point.x, point.y});
    } else {
      for (int32 child = 0; child < f->GetShape()->GetChildCount() && !hit; ++child)
        hit = b2TestOverlap(&shape, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform());
    }
    if (!hit) continue;
    Collider2D* c = Reported(FromFixture(f));
    if (!c || !Passes(c, mask, minDepth, maxDepth)) continue;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
    float za = ZOf(a), zb = ZOf(b);
    if (za != zb) return za < zb;
    return a->order_ < b->order_;
  });
  return out;
}

bool PhysicsWorld::IsTouching(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  int64_t x = Reported(const_cast<Collider2D*>(a))->GetInstanceID();
  int64_t y = Reported(const_cast<Collider2D*>(b))->GetInstanceID();
  auto it = touching_.find({std::min(x, y), std::max(x, y)});
  return it != touching_.end() && it->second.touching();
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D* c, int mask) const {
  if (!c) return false;
  Collider2D* rc = Reported(const_cast<Collider2D*>(c));
  for (const auto& [key, t] : touching_) {
    if (!t.touching()) continue;
    Collider2D* other = t.a == rc ? t.b : (t.b == rc ? t.a : nullptr);
    if (other && other->gameObject() && (mask & (1 << (other->gameObject()->layer & 31)))) return true;
  }
  return false;
}

Vector2 PhysicsWorld::ClosestPoint(Vector2 p, const Collider2D* c) {
  Sync();
  if (!c) return p;
  std::vector<const Collider2D*> parts = {c};
  if (auto* comp = dynamic_cast<const CompositeCollider2D*>(c)) {
    parts.clear();
    for (Collider2D* part : comp->parts()) parts.push_back(part);
  }
  float bestDist = INFINITY;
  Vector2 best = p;
  for (const Collider2D* part : parts) {
    for (b2Fixture* f : part->fixtures_) {
      const b2Shape* shape = f->GetShape();
      for (int32 child = 0; child < shape->GetChildCount(); ++child) {
        b2CircleShape point;
        point.m_radius = 0;
        b2DistanceInput in;
        in.proxyA.Set(shape, child);
        in.proxyB.Set(&point, 0);
        in.transformA = f->GetBody()->GetTransform();
        in.transformB.Set({p.x, p.y}, 0);
        in.useRadii = shape->GetType() == b2Shape::e_circle;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance <= 0 || f->TestPoint({p.x, p.y})) return p;
        if (out.distance < bestDist) {
          bestDist = out.distance;
          best = {out.pointA.x, out.pointA.y};
        }
      }
    }
  }
  return best;
}

}  // namespace kiln
