// Physics2D: settings and queries of the 2D physics world. Queries first bring colliders in
// line with transforms that code moved since the last step.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace kiln {

class Collider2D;
class Rigidbody2D;
class Transform;
struct Ray;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector2 gravity();
  static void set_gravity(Vector2 g);
  // Queries see trigger colliders (default true).
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool v);
  // A ray that starts inside a collider hits it at distance 0 (default true).
  static bool queriesStartInColliders();
  static void set_queriesStartInColliders(bool v);
  static int velocityIterations;
  static int positionIterations;

  // First collider along the ray within `distance`; hits at equal distance go to the one
  // nearest the camera (smaller z), then to the one enabled first. A zero direction finds
  // the collider under the origin.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers, float minDepth = -Infinity,
                              float maxDepth = Infinity);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers, float minDepth = -Infinity,
                                              float maxDepth = Infinity);
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
  // A 3D ray (from a camera through the pointer) against the colliders, each in the plane of
  // its transform's z: the first one the ray meets, nearest along the ray first.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                         int layerMask = DefaultRaycastLayers);

  // Colliders containing the point, nearest the camera first (smaller z), then enable order.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers, float minDepth = -Infinity,
                                  float maxDepth = Infinity);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers,
                                                  float minDepth = -Infinity, float maxDepth = Infinity);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapArea(Vector2 a, Vector2 b, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapAreaAll(Vector2 a, Vector2 b, int layerMask = DefaultRaycastLayers);

  // Whether the two were in contact (or trigger overlap) after the last step.
  static bool IsTouching(Collider2D* a, Collider2D* b);
  static bool IsTouchingLayers(Collider2D* c, int layerMask = AllLayers);
  // The point of the collider nearest to `position` (the position itself when inside).
  static Vector2 ClosestPoint(Vector2 position, Collider2D* collider);

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(Collider2D* a, Collider2D* b);

  // One step of `dt` seconds: transforms moved by code are taken over, the world steps,
  // bodies write their transforms, then trigger and collision messages go out.
  static void Simulate(float dt);
  static void SyncTransforms();
  // Drops the world and every setting (colliders re-enter at the next step). For tests.
  static void ResetForTests();
};

// The player loop's physics stage: after the FixedUpdate of each fixed step, call FixedStep.
struct PhysicsSystem {
  static void FixedStep();  // Physics2D::Simulate(Time::fixedDeltaTime())
};

}  // namespace kiln
