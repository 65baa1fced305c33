/*
 * Keeps a short list of timed positions and turns it into a fading strip mesh. Awake prepares the
 * body and mesh components; after that each Follow call moves the object, drops expired points,
 * may add one, and rebuilds the mesh from what is left. The points are in world space, so moving
 * the object does not shift the older ones.
 */
#include "engine/anim/slice_trail.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine/time.h"

namespace kiln {

// Adds just what is missing, so a body, filter or renderer already on the object is kept, though
// the body is still switched to kinematic.
void SliceTrail::Awake() {
  auto* body = GetComponent<Rigidbody2D>();
  if (!body) body = gameObject()->AddComponent<Rigidbody2D>();
  body->set_bodyType(RigidbodyType2D::Kinematic);
  body->set_useFullKinematicContacts(true);
  if (!GetComponent<MeshFilter>()) gameObject()->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>();
  if (!GetComponent<MeshRenderer>()) {
    auto* r = gameObject()->AddComponent<MeshRenderer>();
    r->set_material(std::make_shared<Material>("Sprites/Default"));
    r->sortingOrder = sortingOrder;
  }
}

// An existing circle is returned as it is, and `radius` is then ignored.
CircleCollider2D* SliceTrail::EnsureCircleCollider(float radius) {
  if (auto* c = GetComponent<CircleCollider2D>()) return c;
  auto* c = gameObject()->AddComponent<CircleCollider2D>();
  c->set_radius(radius);
  c->set_offset({0, 0});
  c->set_isTrigger(true);
  return c;
}

void SliceTrail::Follow(Vector2 at, bool on) {
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  Transform* t = transform();
  t->set_position({at.x, at.y, t->position().z});
  const double now = Time::realtimeSinceStartupAsDouble();
  // Expiry runs even while `on` is false, so the strip drains from its tail after a swipe ends.
  std::erase_if(points_, [&](const Point& p) { return now - p.bornAt > time + 1e-6; });  // a point lives its whole life, whatever the clock's rounding
  if (on && (points_.empty() || (at - points_.back().position).magnitude() >= minStep)) points_.push_back({at, now});
  Rebuild();
}

void SliceTrail::Rebuild() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) return;
  if (!filter->mesh) filter->mesh = std::make_shared<Mesh>();
  Mesh& m = *filter->mesh;
  m.Clear();
  const size_t n = points_.size();
  if (n < 2) {
    m.RecalculateBounds();
    return;
  }
  // The strip is in the trail object's local space: the object sits at the head.
  Vector3 head = transform()->position();
  for (size_t i = 0; i < n; ++i) {
    Vector2 p = points_[i].position;
    // Each point takes its direction from the next one; the last has none and looks back instead.
    Vector2 d = i + 1 < n ? points_[i + 1].position - p : p - points_[i - 1].position;
    float len = d.magnitude();
    Vector2 side = len > 1e-6f ? Vector2(-d.y / len, d.x / len) : Vector2(0, 0);
    // With 4 points and width 0.12 the half-widths are 0.015, 0.03, 0.045 and 0.06.
    float w = width * 0.5f * float(i + 1) / float(n);  // narrow at the tail
    for (float s : {-1.f, 1.f}) {
      m.vertices.push_back({p.x + side.x * w * s - head.x, p.y + side.y * w * s - head.y, 0});
      m.uv.push_back({float(i) / float(n - 1), s < 0 ? 0.f : 1.f});
      Color c = color;
      c.a *= float(i + 1) / float(n);
      m.colors.push_back(c);
    }
    // Point i owns vertices 2i and 2i + 1, so i = 1 joins 2, 3, 4 and 3, 5, 4.
    if (i + 1 < n) {
      int a = int(2 * i);
      m.triangles.insert(m.triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
  m.RecalculateBounds();
}

}  // namespace kiln

KILN_REGISTER(kiln::SliceTrail)
