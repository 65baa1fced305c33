// PolygonCollider2D: one or more closed paths (any simple polygon; concave ones are cut into
// triangles for the step). Added without points to an object with a sprite, it fits itself
// to the outline of the sprite's opaque pixels; a fully transparent sprite gives the sprite's
// box and a log line.
#pragma once

#include "engine/physics/collider2d.h"

namespace kiln {

class PolygonCollider2D : public Collider2D {
  KILN_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  int pathCount() const { return int(paths_.size()); }
  void set_pathCount(int n);
  std::vector<Vector2> GetPath(int index) const;
  void SetPath(int index, const std::vector<Vector2>& points);
  // Path 0.
  std::vector<Vector2> points() const { return GetPath(0); }
  void set_points(const std::vector<Vector2>& p) { SetPath(0, p); }
  int GetTotalPointCount() const;
  // Makes the paths from the sprite of the object (see the file comment).
  void CreateFromSprite();
  void Awake() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("paths", &PolygonCollider2D::paths_);
  }

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;
  void FitToSprite() override;

 private:
  std::vector<std::vector<Vector2>> paths_;
};

// CompositeCollider2D: gathers the colliders marked usedByComposite on its object and its
// children; they report as this collider in messages and queries, and its bounds cover them.
class CompositeCollider2D : public Collider2D {
  KILN_COMPONENT(CompositeCollider2D, Collider2D)
 public:
  std::vector<Collider2D*> parts() const;
  Bounds compositeBounds() const;
  Bounds bounds() const override { return compositeBounds(); }
};

}  // namespace kiln
