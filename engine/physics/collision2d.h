// What a collision message carries: the other collider and body, the contact points with
// their normal, and the relative velocity of the two bodies.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace kiln {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;      // from the other collider towards this one
  float separation = 0;
  Collider2D* collider = nullptr;       // the other
  Collider2D* otherCollider = nullptr;  // this one
};

struct Collision2D {
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* otherCollider = nullptr;   // the collider that receives the message
  Rigidbody2D* rigidbody = nullptr;      // the other body (may be null)
  Rigidbody2D* otherRigidbody = nullptr;
  Vector2 relativeVelocity;
  bool enabled = true;
  std::vector<ContactPoint2D> contacts;

  GameObject* gameObject() const;  // the other collider's object
  Transform* transform() const;
  int contactCount() const { return int(contacts.size()); }
  ContactPoint2D GetContact(int i) const { return i >= 0 && i < contactCount() ? contacts[i] : ContactPoint2D{}; }
};

}  // namespace kiln
