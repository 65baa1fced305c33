// Plane: a unit normal and the distance of the origin along it (points p with
// Dot(normal, p) + distance == 0), with the hit of a ray.
#pragma once

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace kiln {

struct Plane {
  Vector3 normal{0, 0, 1};
  float distance = 0;

  Plane() = default;
  // The plane through `point` facing `inNormal`.
  Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}
  Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

  // Signed distance of a point: positive on the side the normal faces.
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
  Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }

  // Where the ray meets the plane: true with `enter` the distance along the ray when it hits in
  // front of its origin; a ray parallel to the plane gives false and enter 0; a plane behind
  // the origin gives false with the (negative) distance in `enter`.
  bool Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float from = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
      enter = 0;
      return false;
    }
    enter = from / along;
    return enter > 0;
  }
};

}  // namespace kiln
