// BoxCollider2D: a rectangle of `size` centred on the offset. Added by code to an object with
// a sprite, it takes the sprite's size.
#pragma once

#include "engine/physics/collider2d.h"

namespace kiln {

class BoxCollider2D : public Collider2D {
  KILN_COMPONENT(BoxCollider2D, Collider2D)
 public:
  Vector2 size() const { return size_; }
  void set_size(Vector2 s);
  float edgeRadius() const { return edgeRadius_; }
  void set_edgeRadius(float r);

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("size", &BoxCollider2D::size_).add("edgeRadius", &BoxCollider2D::edgeRadius_);
  }

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;
  void FitToSprite() override;

 private:
  Vector2 size_{1, 1};
  float edgeRadius_ = 0;
};

class CircleCollider2D : public Collider2D {
  KILN_COMPONENT(CircleCollider2D, Collider2D)
 public:
  float radius() const { return radius_; }
  void set_radius(float r);

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("radius", &CircleCollider2D::radius_);
  }

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;
  void FitToSprite() override;

 private:
  float radius_ = 0.5f;
};

}  // namespace kiln
