// The Box2D world behind Physics2D and the components: keeps bodies and fixtures in line with
// the components and their transforms, steps, and turns touching pairs into messages. Box2D
// makes no contacts between two non-dynamic bodies, so pairs of static (body-less) and
// kinematic colliders are found by an overlap pass of our own after each step.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace kiln {

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  static void Reset();

  b2World& world() { return *world_; }

  void Register(Collider2D* c);
  void Unregister(Collider2D* c);
  void Register(Rigidbody2D* rb);
  void Unregister(Rigidbody2D* rb);
  void MarkBodyDirty(Rigidbody2D* rb);

  // Brings bodies and fixtures in line with components and transforms.
  void Sync();
  void Step(float dt);

  // Queries (after Sync).
  struct Hit {
    Collider2D* collider;
    float fraction;  // of the cast length
    float distance;
    Vector2 point, normal;
  };
  std::vector<Hit> RayCastAll(Vector2 origin, Vector2 direction, float distance, int mask, float minDepth, float maxDepth);
  std::vector<Collider2D*> OverlapShape(const b2Shape& shape, const b2Transform& xf, int mask, float minDepth,
                                        float maxDepth, bool exactPoint, Vector2 point);
  bool IsTouching(const Collider2D* a, const Collider2D* b) const;
  bool IsTouchingLayers(const Collider2D* c, int mask) const;
  Vector2 ClosestPoint(Vector2 p, const Collider2D* c);

  // The collider that messages and queries name for `c` (its composite, when it is a part).
  static Collider2D* Reported(Collider2D* c);
  static bool Passes(const Collider2D* c, int mask, float minDepth, float maxDepth);

  Vector2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  uint32_t ignoredLayers[32] = {};  // bit j of [i]: layers i and j do not collide
  std::set<std::pair<int64_t, int64_t>> ignoredPairs;

 private:
  PhysicsWorld();
  ~PhysicsWorld();

  struct Pair {
    Ref<Collider2D> a, b;
    bool trigger = false;
    Collision2D collisionA, collisionB;  // as seen by a and by b
  };
  using PairKey = std::pair<int64_t, int64_t>;

  void EnsureBody(Rigidbody2D* rb);
  void DestroyBody(Rigidbody2D* rb);
  void DestroyFixtures(Collider2D* c);
  void SyncCollider(Collider2D* c);
  void BuildFixtures(Collider2D* c);
  void WriteBack();
  void GatherPairs(std::map<PairKey, Pair>& out);
  void Dispatch(std::map<PairKey, Pair>& now);
  bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;
  static Collision2D MakeCollision(Collider2D* self, Collider2D* other, b2Contact* contact, bool selfIsA);

  class Filter;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Filter> filter_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::map<PairKey, Pair> pairs_;
  int nextOrder_ = 0;
  bool stepping_ = false;
};

}  // namespace kiln
