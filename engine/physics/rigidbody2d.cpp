/*
 * Keeps a body's settings and motion in fields and passes them on to its Box2D body, body_, which
 * exists only while the physics world has made one. Setters therefore store the field first and
 * touch body_ only if it is there, and getters read the live body before falling back to fields or
 * the transform. ApplySettings copies the settings in one go, and is also the way mass, centre and
 * type changes reach Box2D. Forces ask the world to sync when the body is missing, while
 * MovePosition and MoveRotation only leave a request for the next step. Angles are degrees in this
 * interface and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

KILN_REGISTER(kiln::Rigidbody2D)

namespace kiln {
namespace {

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Counts constructions and destructions together, so a different value means the set of bodies may
// have changed. Relaxed order is enough for the count itself, but it publishes no other data
// between threads.
std::atomic<uint64_t>& Bodies() {
  static std::atomic<uint64_t> generation{1};
  return generation;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

uint64_t Rigidbody2D::Generation() { return Bodies().load(std::memory_order_relaxed); }

Rigidbody2D::Rigidbody2D() { Bodies().fetch_add(1, std::memory_order_relaxed); }

Rigidbody2D::~Rigidbody2D() {
  Bodies().fetch_add(1, std::memory_order_relaxed);
  // Unregistering depends on registered_, but Forget must run either way: colliders may still name
  // a body that has left the world.
  if (registered_) PhysicsWorld::Get().Unregister(this);
  PhysicsWorld::Get().Forget(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().Register(this); }
void Rigidbody2D::OnDisable() { PhysicsWorld::Get().Unregister(this); }
void Rigidbody2D::OnDestroy() { PhysicsWorld::Get().Unregister(this); }

// Copies the settings onto the Box2D body.
void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  // Has to come before SetType: afterwards both types are equal and the world would not hear of
  // the change.
  if (body_->GetType() != ToB2(bodyType_)) PhysicsWorld::Get().BodyTypeChanged();
  body_->SetType(ToB2(bodyType_));
  // Field values reach here unchecked by the setters: only finite, non-negative ones go on.
  auto usable = [](float v, float fallback) { return std::isfinite(v) && std::fabs(v) < 1e15f ? v : fallback; };
  body_->SetGravityScale(usable(gravityScale_, 1.0f));
  // Bad field values fall back one by one: a NaN drag becomes 0, a NaN angular drag 0.05, and a
  // negative value of either becomes 0.
  body_->SetLinearDamping(std::max(0.0f, usable(drag_, 0.0f)));
  body_->SetAngularDamping(std::max(0.0f, usable(angularDrag_, 0.05f)));
  body_->SetFixedRotation(freezeRotation());
  body_->SetBullet(collisionDetectionMode_ == CollisionDetectionMode2D::Continuous);
  body_->SetSleepingAllowed(sleepMode_ != RigidbodySleepMode2D::NeverSleep);
  if (bodyType_ == RigidbodyType2D::Dynamic) {
    b2MassData md;
    // Works mass, centre and inertia out from the fixtures again, dropping earlier overrides.
    // Without it, each call would scale inertia that an earlier call had already changed.
    body_->ResetMassData();
    body_->GetMassData(&md);
    if (!useAutoMass_) {
      float m = mass_ > 0 && usable(mass_, 0) > 0 ? mass_ : 0.0001f;
      // Inertia grows in step with mass: fixtures giving mass 2 and inertia 3 become mass 6 and
      // inertia 9 when mass_ is 6. With no mass from fixtures there is no ratio to use, so a tenth
      // of the mass stands in.
      md.I = md.mass > 0 ? md.I * (m / md.mass) : m * 0.1f;
      md.mass = m;
    }
    if (hasCenterOfMass_) {
      // I is about the centre of mass in Box2D's terms: move it with the centre.
      b2Vec2 c{usable(centerOfMass_.x, 0), usable(centerOfMass_.y, 0)};
      md.I += md.mass * (b2Dot(c, c) - b2Dot(md.center, md.center));
      md.center = c;
    }
    // Box2D does not turn a body of zero inertia under torque.
    if (md.I <= 0) md.I = md.mass * 0.1f;
    body_->SetMassData(&md);
  }
}

void Rigidbody2D::set_bodyType(RigidbodyType2D t) {
  bodyType_ = t;
  if (body_) ApplySettings();
}

void Rigidbody2D::set_simulated(bool s) {
  if (s == simulated_) return;
  simulated_ = s;
  PhysicsWorld::Get().MarkBodyDirty(this);
}

float Rigidbody2D::mass() const {
  // Box2D reports zero mass for static and kinematic bodies, so those give the field instead.
  if (body_ && bodyType_ == RigidbodyType2D::Dynamic) return body_->GetMass();
  return mass_;
}
void Rigidbody2D::set_mass(float m) {
  if (!Finite(m) || m <= 0) return;
  mass_ = m;
  // With auto mass left on, ApplySettings would keep the fixtures' mass and ignore mass_.
  useAutoMass_ = false;
  ApplySettings();
}
void Rigidbody2D::set_gravityScale(float g) {
  if (!Finite(g)) return;
  gravityScale_ = g;
  if (body_) body_->SetGravityScale(g);
}
void Rigidbody2D::set_drag(float d) {
  if (!Finite(d)) return;
  drag_ = std::max(0.0f, d);
  if (body_) body_->SetLinearDamping(drag_);
}
void Rigidbody2D::set_angularDrag(float d) {
  if (!Finite(d)) return;
  angularDrag_ = std::max(0.0f, d);
  if (body_) body_->SetAngularDamping(angularDrag_);
}
void Rigidbody2D::set_constraints(RigidbodyConstraints2D c) {
  constraints_ = c;
  if (body_) body_->SetFixedRotation(freezeRotation());
}
// Changes only the rotation bits and leaves the other constraints as they are.
void Rigidbody2D::set_freezeRotation(bool f) {
  int c = int(constraints_);
  c = f ? (c | int(RigidbodyConstraints2D::FreezeRotation)) : (c & ~int(RigidbodyConstraints2D::FreezeRotation));
  set_constraints(RigidbodyConstraints2D(c));
}
void Rigidbody2D::set_collisionDetectionMode(CollisionDetectionMode2D m) {
  collisionDetectionMode_ = m;
  if (body_) body_->SetBullet(m == CollisionDetectionMode2D::Continuous);
}
void Rigidbody2D::set_sleepMode(RigidbodySleepMode2D m) {
  sleepMode_ = m;
  if (body_) body_->SetSleepingAllowed(m != RigidbodySleepMode2D::NeverSleep);
}
void Rigidbody2D::set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  material_ = std::move(m);
  PhysicsWorld::Get().MarkBodyDirty(this);
}

void Rigidbody2D::set_useAutoMass(bool a) {
  useAutoMass_ = a;
  ApplySettings();
}

Vector2 Rigidbody2D::velocity() const {
  if (body_) {
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}
// Box2D ignores this call on a static body, though velocity_ still takes the value.
void Rigidbody2D::set_velocity(Vector2 v) {
  if (!Finite(v)) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}
float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}
void Rigidbody2D::set_angularVelocity(float d) {
  if (!Finite(d)) return;
  angularVelocity_ = d;
  if (body_) body_->SetAngularVelocity(d * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (body_) {
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
  }
  Vector3 p = transform() ? transform()->position() : Vector3{};
  return {p.x, p.y};
}
void Rigidbody2D::set_position(Vector2 p) {
  if (!Finite(p)) return;
  if (Transform* t = transform()) t->set_position({p.x, p.y, t->position().z});
  if (body_) {
    body_->SetTransform({p.x, p.y}, body_->GetAngle());
    // Taken after the transform was written, so the version includes this move and the body does
    // not seem to lag behind its transform.
    if (transform()) syncedVersion_ = transform()->version();
  }
}
// Box2D does not wrap its angle, so a body that has turned past a full circle can report 450 here.
float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
  return transform() ? transform()->eulerAngles().z : 0.0f;
}
void Rigidbody2D::set_rotation(float deg) {
  if (!Finite(deg)) return;
  if (Transform* t = transform()) {
    Vector3 e = t->eulerAngles();
    t->set_eulerAngles({e.x, e.y, deg});
  }
  if (body_) {
    body_->SetTransform(body_->GetPosition(), deg * Mathf::Deg2Rad);
    if (transform()) syncedVersion_ = transform()->version();
  }
}
Vector2 Rigidbody2D::centerOfMass() const {
  if (body_) {
    b2Vec2 c = body_->GetLocalCenter();
    return {c.x, c.y};
  }
  return centerOfMass_;
}
void Rigidbody2D::set_centerOfMass(Vector2 c) {
  if (!Finite(c)) return;
  centerOfMass_ = c;
  hasCenterOfMass_ = true;
  ApplySettings();
}
Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (body_) {
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
  }
  return position() + centerOfMass_;
}
float Rigidbody2D::inertia() const { return body_ ? body_->GetInertia() : 0.0f; }

// Forces need the body; a body added this frame joins the world first.
#define KILN_NEED_BODY()                          \
  do {                                            \
    if (!body_) PhysicsWorld::Get().Sync();       \
    if (!body_) return;                           \
  } while (0)

// Dropped if the body is still missing after a sync. An impulse changes velocity at once, while a
// force acts over the next step: on a mass of 2, an impulse of 6 adds 3 to the speed, and a force
// of 6 over a 0.02 step adds 0.06. The last argument wakes a sleeping body, which would otherwise
// ignore the push.
void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
  if (!Finite(f)) return;
  KILN_NEED_BODY();
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
  else body_->ApplyForceToCenter({f.x, f.y}, true);
}
void Rigidbody2D::AddRelativeForce(Vector2 f, ForceMode2D mode) {
  if (!Finite(f)) return;
  KILN_NEED_BODY();
  // Turns the vector with the body: at 90 degrees, (1, 0) becomes (0, 1). This needs the body's
  // angle, so the body is required before AddForce checks for it again.
  b2Vec2 w = body_->GetWorldVector({f.x, f.y});
  AddForce({w.x, w.y}, mode);
}
// The point is in world space. Off the centre of mass, the push also spins the body.
void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
  if (!Finite(f) || !Finite(p)) return;
  KILN_NEED_BODY();
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
  else body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Finite(torque)) return;
  KILN_NEED_BODY();
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}
// Moves nothing yet, so position() keeps its old value for now. A second call before the request
// is used replaces the first. NoteMove tells the world that a move may be waiting.
void Rigidbody2D::MovePosition(Vector2 p) {
  if (!Finite(p)) return;
  hasMovePosition_ = true;
  movePosition_ = p;
  PhysicsWorld::Get().NoteMove();
}
// Has its own flag, so a turn and a move can wait together without either cancelling the other.
void Rigidbody2D::MoveRotation(float deg) {
  if (!Finite(deg)) return;
  hasMoveRotation_ = true;
  moveRotation_ = deg;
  PhysicsWorld::Get().NoteMove();
}
void Rigidbody2D::Sleep() {
  // Putting a body to sleep in Box2D also clears its velocity and any gathered forces.
  if (body_) body_->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
bool Rigidbody2D::IsAwake() const { return body_ ? body_->IsAwake() : sleepMode_ != RigidbodySleepMode2D::StartAsleep; }

bool Rigidbody2D::IsTouching(Collider2D* other) const {
  for (Collider2D* c : attachedColliders())
    if (c->IsTouching(other)) return true;
  return false;
}
bool Rigidbody2D::OverlapPoint(Vector2 p) const {
  for (Collider2D* c : attachedColliders())
    if (c->OverlapPoint(p)) return true;
  return false;
}
// Searches the hierarchy and builds a new list on each call, which IsTouching and OverlapPoint pay
// for as well. Child colliders attached to another body are left out.
std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
  std::vector<Collider2D*> out;
  if (!gameObject()) return out;
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
    if (c->attachedRigidbody() == this) out.push_back(c);
  return out;
}

}  // namespace kiln
