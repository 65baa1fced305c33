/*
 * Stores a polygon collider's paths, fills them from the object's sprite when they hold no points,
 * and hands them to the physics side as convex pieces. Changes to paths_ here end in
 * MarkShapeDirty, since BuildShapes only reads the paths and works from whatever they hold when it
 * runs. The composite keeps no list of parts: it searches its object and children on each call, so
 * its bounds follow parts that come and go.
 */
#include "engine/physics/polygon_collider2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/geometry2d.h"
#include "engine/physics/sprite_outline.h"
#include "engine/platform/debug.h"
#include "engine/render/sprite.h"

KILN_REGISTER(kiln::PolygonCollider2D)
KILN_REGISTER(kiln::CompositeCollider2D)

namespace kiln {

// A negative count becomes zero. Growing adds empty paths, which BuildShapes passes over until
// they have three points.
void PolygonCollider2D::set_pathCount(int n) {
  paths_.resize(size_t(std::max(0, n)));
  MarkShapeDirty();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int i) const {
  return i >= 0 && i < pathCount() ? paths_[size_t(i)] : std::vector<Vector2>{};
}

void PolygonCollider2D::SetPath(int i, const std::vector<Vector2>& points) {
  if (i < 0) return;
  // An index past the end grows the list: setting path 3 when there is only path 0 leaves 1 and 2
  // empty.
  if (i >= pathCount()) paths_.resize(size_t(i) + 1);
  paths_[size_t(i)] = points;
  MarkShapeDirty();
}

int PolygonCollider2D::GetTotalPointCount() const {
  int n = 0;
  for (const auto& p : paths_) n += int(p.size());
  return n;
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  for (const auto& path : paths_) {
    if (path.size() < 3) continue;
    // Box2D polygons must be convex and by default hold at most 8 vertices, so a convex path of 9
    // points is cut into triangles like a concave one.
    if (path.size() <= 8 && IsConvex(path)) {
      ColliderShape s;
      s.points = path;
      out.push_back(std::move(s));
      continue;
    }
    for (auto& tri : Triangulate(path)) {
      ColliderShape s;
      s.points = std::move(tri);
      out.push_back(std::move(s));
    }
  }
}

void PolygonCollider2D::CreateFromSprite() {
  auto sprite = SpriteOutline::SpriteOf(gameObject());
  if (!sprite) {
    // No sprite: a unit box.
    paths_ = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    MarkShapeDirty();
    return;
  }
  auto outlines = SpriteOutline::Trace(*sprite);
  if (outlines.empty()) {
    Bounds b = sprite->bounds();
    Vector2 mn{b.min().x, b.min().y}, mx{b.max().x, b.max().y};
    paths_ = {{mn, {mx.x, mn.y}, mx, {mn.x, mx.y}}};
    Debug::LogWarning("PolygonCollider2D on " + (gameObject() ? gameObject()->name : std::string("?")) +
                      ": sprite " + sprite->name + " has no opaque pixels, using its box");
  } else {
    paths_ = std::move(outlines);
  }
  MarkShapeDirty();
}

void PolygonCollider2D::Awake() {
  Collider2D::Awake();
  // Loaded without points too: an empty polygon would catch nothing.
  if (GetTotalPointCount() == 0) CreateFromSprite();
}

// Points that are already there win over the sprite's outline.
void PolygonCollider2D::FitToSprite() {
  if (GetTotalPointCount() == 0) CreateFromSprite();
}

std::vector<Collider2D*> CompositeCollider2D::parts() const {
  std::vector<Collider2D*> out;
  if (!gameObject()) return out;
  // The composite is a Collider2D on the searched object too, so it has to skip itself. The
  // composite() test leaves out colliders that answer to another composite.
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
    if (c != this && c->usedByComposite() && c->composite() == this) out.push_back(c);
  return out;
}

Bounds CompositeCollider2D::compositeBounds() const {
  auto ps = parts();
  if (ps.empty()) return Collider2D::bounds();
  // Starts from a real part's box, so that the origin is not drawn into the result.
  Bounds b = ps[0]->bounds();
  for (size_t i = 1; i < ps.size(); ++i) b.Encapsulate(ps[i]->bounds());
  return b;
}

}  // namespace kiln
