/*
 * Turns query arguments into Box2D shapes and poses for the one PhysicsWorld, which holds the
 * colliders, the settings and the ignore tables. Each single-result query runs its "All" form and
 * takes the front entry, so the order of that list decides the winner. Changes to the ignore
 * tables are followed by a refilter of every fixture, since contacts that already exist would
 * otherwise keep their old verdict. A player loop hook, registered during static initialisation,
 * drives the fixed step through the same Simulate that code can call by hand.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/ray.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace kiln {

int Physics2D::velocityIterations = 8;
int Physics2D::positionIterations = 3;

Vector2 Physics2D::gravity() { return PhysicsWorld::Get().gravity; }
// A vector with a NaN or infinite part is dropped and the old gravity stays.
void Physics2D::set_gravity(Vector2 g) {
  if (std::isfinite(g.x) && std::isfinite(g.y)) PhysicsWorld::Get().gravity = g;
}
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics2D::set_queriesHitTriggers(bool v) { PhysicsWorld::Get().queriesHitTriggers = v; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::Get().queriesStartInColliders; }
void Physics2D::set_queriesStartInColliders(bool v) { PhysicsWorld::Get().queriesStartInColliders = v; }

namespace {

// The hit must have a collider, as it is dereferenced here; rigidbody stays null for a collider
// without a body.
RaycastHit2D ToHit(const PhysicsWorld::Hit& h) {
  RaycastHit2D r;
  r.collider = h.collider;
  r.rigidbody = h.collider->attachedRigidbody();
  r.transform = h.collider->transform();
  r.point = h.point;
  r.normal = h.normal;
  r.distance = h.distance;
  r.fraction = h.fraction;
  return r;
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                float minDepth, float maxDepth) {
  std::vector<RaycastHit2D> out;
  // Only the origin is tested: distance is infinite by default, so a finite test on it would
  // reject ordinary calls.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return out;
  for (const auto& h : PhysicsWorld::Get().RayCastAll(origin, direction, distance, layerMask, minDepth, maxDepth))
    out.push_back(ToHit(h));
  return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth,
                                float maxDepth) {
  auto all = RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth);
  return all.empty() ? RaycastHit2D{} : all.front();
}

// When start and end coincide the direction is zero, which makes this a test for the collider
// under start.
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
  Vector2 d = end - start;
  return Raycast(start, d, d.magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  std::vector<RaycastHit2D> out;
  // With a unit direction, t below is a distance in world units.
  Vector3 o = ray.origin, d = ray.direction.normalized();
  if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) || d.sqrMagnitude() == 0) return out;
  // An infinite distance becomes 1e6 so that the positions and fractions worked out from it stay
  // finite; a hit's fraction is then relative to 1e6. A negative distance becomes 0.
  float maxT = std::isfinite(distance) ? std::max(0.0f, distance) : 1e6f;
  if (std::fabs(d.z) < 1e-6f) {
    // Parallel to the plane: a 2D cast at the ray's depth.
    for (RaycastHit2D& h : RaycastAll({o.x, o.y}, {d.x, d.y}, maxT, layerMask, o.z, o.z)) out.push_back(h);
    return out;
  }
  // Candidates under the ray's shadow on the plane, then each in its own plane.
  Vector3 far = o + d * std::min(maxT, 1e5f);
  b2PolygonShape area;
  // The box spans the ray's shadow from corner to corner, so a slanted ray also picks up colliders
  // it misses; the loop below sorts those out. The minimum half size is for a ray straight along
  // z, whose shadow has no extent, while a Box2D polygon needs area.
  float hx = std::max(std::fabs(far.x - o.x) * 0.5f, 1e-3f), hy = std::max(std::fabs(far.y - o.y) * 0.5f, 1e-3f);
  area.SetAsBox(hx, hy);
  b2Transform xf;
  xf.Set({(o.x + far.x) * 0.5f, (o.y + far.y) * 0.5f}, 0);
  for (Collider2D* c : PhysicsWorld::Get().OverlapShape(area, xf, layerMask, -Infinity, Infinity, false, {})) {
    float z = c->transform()->position().z;
    // Solves o.z + d.z * t = z. From (0, 0, -8) along (0.6, 0, 0.8), a collider at z = 0 gives t =
    // 10 and is tested at (6, 0).
    float t = (z - o.z) / d.z;
    // A negative t lies behind the ray's origin.
    if (t < 0 || t > maxT) continue;
    Vector3 p = o + d * t;
    if (!c->OverlapPoint({p.x, p.y})) continue;
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = c->transform();
    h.point = {p.x, p.y};
    // The ray goes through the collider's plane rather than against an edge, so there is no 2D
    // normal to report.
    h.normal = {0, 0};
    h.distance = t;
    // A distance of 0 would otherwise divide zero by zero.
    h.fraction = maxT > 0 ? t / maxT : 0;
    out.push_back(h);
  }
  // Candidates do not arrive in order along the ray. The stable sort keeps their order from
  // OverlapShape where distances are equal.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return out;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  auto all = GetRayIntersectionAll(ray, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, int layerMask, float minDepth, float maxDepth) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
  // OverlapShape takes a Box2D shape, so the point becomes a tiny circle; the exact point is
  // passed along as well.
  b2CircleShape dot;
  dot.m_radius = 1e-4f;
  b2Transform xf;
  xf.Set({p.x, p.y}, 0);
  return PhysicsWorld::Get().OverlapShape(dot, xf, layerMask, minDepth, maxDepth, true, p);
}

Collider2D* Physics2D::OverlapPoint(Vector2 p, int layerMask, float minDepth, float maxDepth) {
  auto all = OverlapPointAll(p, layerMask, minDepth, maxDepth);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 c, float radius, int layerMask) {
  // Written as a negated test so that a NaN radius is refused along with a negative one. A radius
  // of 0 is allowed and raised to 1e-4 below.
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !(radius >= 0)) return {};
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 1e-4f);
  b2Transform xf;
  xf.Set({c.x, c.y}, 0);
  return PhysicsWorld::Get().OverlapShape(circle, xf, layerMask, -Infinity, Infinity, false, c);
}

Collider2D* Physics2D::OverlapCircle(Vector2 c, float radius, int layerMask) {
  auto all = OverlapCircleAll(c, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 a, Vector2 b, int layerMask) {
  // The corners may come in any order: (4, 1) and (0, 3) give half sizes 2 and 1 around (2, 2). A
  // NaN or infinite coordinate carries over into hx or hy, so testing those two covers both
  // corners.
  float hx = std::fabs(a.x - b.x) * 0.5f, hy = std::fabs(a.y - b.y) * 0.5f;
  if (!std::isfinite(hx) || !std::isfinite(hy)) return {};
  b2PolygonShape box;
  box.SetAsBox(std::max(hx, 1e-3f), std::max(hy, 1e-3f));
  b2Transform xf;
  xf.Set({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, 0);
  return PhysicsWorld::Get().OverlapShape(box, xf, layerMask, -Infinity, Infinity, false, {});
}

Collider2D* Physics2D::OverlapArea(Vector2 a, Vector2 b, int layerMask) {
  auto all = OverlapAreaAll(a, b, layerMask);
  return all.empty() ? nullptr : all.front();
}

bool Physics2D::IsTouching(Collider2D* a, Collider2D* b) { return PhysicsWorld::Get().IsTouching(a, b); }
bool Physics2D::IsTouchingLayers(Collider2D* c, int layerMask) { return PhysicsWorld::Get().IsTouchingLayers(c, layerMask); }
Vector2 Physics2D::ClosestPoint(Vector2 position, Collider2D* c) { return PhysicsWorld::Get().ClosestPoint(position, c); }

namespace {

// Box2D asks its contact filter again only for contacts flagged by Refilter, and does so in the
// next step. The walk covers every fixture in the world, so frequent ignore changes are costly.
void RefilterAll() {
  for (b2Body* b = PhysicsWorld::Get().world().GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

}  // namespace

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  // A layer is both an array index and a shift count for a 32-bit mask, hence 0 to 31.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& w = PhysicsWorld::Get();
  if (ignore) {
    // Both rows are written, so a lookup needs only one of them: ignoring 3 and 5 sets bit 5 in
    // row 3 and bit 3 in row 5.
    w.ignoredLayers[a] |= 1u << b;
    w.ignoredLayers[b] |= 1u << a;
  } else {
    w.ignoredLayers[a] &= ~(1u << b);
    w.ignoredLayers[b] &= ~(1u << a);
  }
  RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (PhysicsWorld::Get().ignoredLayers[a] & (1u << b)) != 0;
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b) return;
  int64_t x = a->GetInstanceID(), y = b->GetInstanceID();
  // The smaller id goes first, so (7, 3) and (3, 7) are the same entry. GetIgnoreCollision must
  // build its key the same way.
  auto key = std::make_pair(std::min(x, y), std::max(x, y));
  auto& w = PhysicsWorld::Get();
  if (ignore) w.ignoredPairs.insert(key);
  else w.ignoredPairs.erase(key);
  RefilterAll();
}

bool Physics2D::GetIgnoreCollision(Collider2D* a, Collider2D* b) {
  if (!a || !b) return false;
  int64_t x = a->GetInstanceID(), y = b->GetInstanceID();
  return PhysicsWorld::Get().ignoredPairs.count({std::min(x, y), std::max(x, y)}) > 0;
}

void Physics2D::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }
void Physics2D::SyncTransforms() { PhysicsWorld::Get().Sync(); }
void Physics2D::ResetForTests() {
  PhysicsWorld::Reset();
  // These two are statics outside the world, so they are put back by hand; keep the numbers equal
  // to the initial values at the top.
  velocityIterations = 8;
  positionIterations = 3;
}

// The step length is read at each call, so a changed fixedDeltaTime counts from the next step on.
void PhysicsSystem::FixedStep() { Physics2D::Simulate(Time::fixedDeltaTime()); }

}  // namespace kiln

namespace kiln {
namespace {

// The physics stage of the player loop: one Box2D step after the FixedUpdate of every fixed step.
const int kPhysicsHook = PlayerLoop::AddHook(PlayerLoop::Stage::FixedStep, "physics2d", [] { PhysicsSystem::FixedStep(); });

}  // namespace
}  // namespace kiln
