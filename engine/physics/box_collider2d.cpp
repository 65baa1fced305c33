/*
 * Supplies the local shapes of the rectangle and circle colliders. BuildShapes describes each one
 * round the origin, and Collider2D::LocalShapes adds the offset afterwards. FitToSprite, called
 * from Collider2D::Awake, takes size and offset from the sprite's bounds and does nothing without
 * a sprite.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/sprite_outline.h"
#include "engine/render/sprite.h"

KILN_REGISTER(kiln::BoxCollider2D)
KILN_REGISTER(kiln::CircleCollider2D)

namespace kiln {

void BoxCollider2D::set_size(Vector2 s) {
  if (!(s == size_)) { size_ = s; MarkShapeDirty(); }
}
void BoxCollider2D::set_edgeRadius(float r) { edgeRadius_ = r; }

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  // A negative size gives the same box, and the corners keep their counter-clockwise order.
  float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  ColliderShape s;
  s.points = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  out.push_back(std::move(s));
}

void BoxCollider2D::FitToSprite() {
  auto sprite = SpriteOutline::SpriteOf(gameObject());
  if (!sprite) return;
  Bounds b = sprite->bounds();
  size_ = {b.size().x, b.size().y};
  set_offset({b.center.x, b.center.y});
  // Needed even after set_offset, which marks nothing when the offset is unchanged.
  MarkShapeDirty();
}

void CircleCollider2D::set_radius(float r) {
  if (r != radius_) { radius_ = r; MarkShapeDirty(); }
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.circle = true;
  s.radius = std::fabs(radius_);
  out.push_back(std::move(s));
}

void CircleCollider2D::FitToSprite() {
  auto sprite = SpriteOutline::SpriteOf(gameObject());
  if (!sprite) return;
  Bounds b = sprite->bounds();
  // The larger half side, so a 4 by 2 sprite gets radius 2.
  radius_ = std::max(b.extents.x, b.extents.y);
  set_offset({b.center.x, b.center.y});
  MarkShapeDirty();
}

}  // namespace kiln
