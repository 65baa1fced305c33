// The Box2D world behind Physics2D and the components: keeps bodies and fixtures in line with
// the components and their transforms, steps, and turns touching pairs into messages. Box2D
// makes no contacts between two non-dynamic bodies, so pairs of static (body-less) and
// kinematic colliders are found by an overlap pass of our own after each step.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_callbacks.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace kiln {

// The components of one object that take physics messages, kept while its component list is
// the same (the list's storage and size tell).
struct PhysicsReceivers {
  const void* data = nullptr;
  size_t count = 0;
  std::vector<std::pair<Component*, IPhysicsCallbacks*>> list;
  unsigned wanted = 0;     // messages some receiver overrides (as far as known)
  uint64_t classesSeen = 0;  // the world's skippedVersion_ that `wanted` was worked out with
};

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
  // A body was given a move for the next step.
  void NoteMove() { movesPending_ = true; }
  // A body changed its type: the set of non-dynamic colliders is gathered again.
  void BodyTypeChanged() { stillDirty_ = true; }
  // A collider being destroyed: its pairs go without exit messages.
  void Forget(Collider2D* c);
  // A body being destroyed: colliders stop naming it.
  void Forget(Rigidbody2D* rb);

  // Brings bodies and fixtures in line with components and transforms. For the step, static
  // colliders that only moved may be left where they were while nothing can meet them there
  // or where they are (see SyncMoved); queries bring everything in line.
  void Sync(bool forStep = false);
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

  // Two colliders in contact (or overlapping, when one is a trigger) after a step, keyed by
  // their instance ids (a < b). Contact points are copied out of Box2D: its contacts may go
  // away while messages run.
  struct Pair {
    int64_t ka = 0, kb = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger = false;
    b2Contact* contact = nullptr;  // valid from the gathering until the first message
    int contactSwap = 0;           // Box2D's fixture A is our b
    bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    bool SameKey(const Pair& o) const { return ka == o.ka && kb == o.kb; }
  };
  using PairKey = std::pair<int64_t, int64_t>;
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      return std::hash<int64_t>()(k.first * 1000003 ^ k.second);
    }
  };
  struct Touch {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    int contacts = 0;      // touching Box2D contacts between their fixtures
    bool overlap = false;  // found by the overlap pass
    bool trigger = false;
    b2Contact* contact = nullptr;  // one of the touching contacts (null for triggers)
    int contactSwap = 0;
    bool changed = false, wasTouching = false;
    uint64_t enteredStep = 0;  // the step whose messages said Enter
    // What the two colliders' receivers take, as of wantedEpoch (saves reading both each step).
    uint64_t wantedEpoch = 0;
    unsigned wanted = 0;
    bool touching() const { return contacts > 0 || overlap; }
  };
  // Contact points of a pair, copied out of Box2D before messages run (they may destroy it).
  struct Manifold {
    int pointCount = 0;
    b2Vec2 normal{0, 0};  // from a towards b
    b2Vec2 points[b2_maxManifoldPoints];
    float separations[b2_maxManifoldPoints] = {};
  };

  void EnsureBody(Rigidbody2D* rb);
  void DestroyBody(Rigidbody2D* rb);
  void DestroyFixtures(Collider2D* c);
  void SyncCollider(Collider2D* c);
  // Brings a simulated body in line with its transform (making its Box2D body if need be);
  // notes whether it is dynamic.
  void SyncBody(Rigidbody2D* rb, bool& dynamicBodies);
  // A collider on its body's own transform, with its fixtures on that body, that is in line
  // with it (after the bodies were brought in line).
  static bool RiderInLine(Collider2D* c);
  bool OnlyMoved(Collider2D* c, const Transform* t) const;
  void SyncMoved(const std::vector<Collider2D*>& moved, const std::vector<Collider2D*>& seekers, bool mayWait);
  void BuildFixtures(Collider2D* c);
  // Makes the kinematic moves waiting on bodies (MovePosition, MoveRotation).
  void ApplyMoves();
  // Notes the body's pose before the step (for its write-back and frozen axes).
  static void NoteStepPose(Rigidbody2D* rb);
  void WriteBack();
  // Box2D's begin and end of touching between two fixtures (also outside a step, when
  // fixtures go away).
  void OnContact(b2Contact* contact, int delta);
  Touch& Mark(Collider2D* x, Collider2D* y, bool& swapped);
  // The overlap pass: pairs of non-dynamic colliders, one a trigger (or a kinematic body with
  // full contacts).
  void OverlapPass();
  // What the overlap pass depends on of one non-dynamic collider.
  struct Still {
    Collider2D* c = nullptr;
    b2Body* body = nullptr;
    b2Transform xf;
    b2BodyType type = b2_staticBody;
    int layer = 0;
    bool trigger = false, full = false, part = false;
    static Still Of(Collider2D* c);
    bool Matches(const Still& now) const;
  };
  // True when no non-dynamic collider and no collision setting changed since the last pass.
  bool StillUnchanged();
  // The collider's message takers are looked up again before the next messages.
  void NoteReceivers(Collider2D* c);
  void DropPending(Collider2D* c);
  void Dispatch();
  void Deliver(int kind, const Pair& p, const Manifold* m, bool selfIsA, Collision2D& scratch);
  // Message bits (see IPhysicsCallbacks) that some receiver of the collider still takes.
  static unsigned Wanted(Collider2D* c);
  // Sets c->wanted_, keeping wantedAll_ in line while `c` is registered.
  void SetWanted(Collider2D* c, unsigned wanted);
  void CountWanted(unsigned wanted, int delta);
  // The receivers on self's object (bodySide: on its body's object) learned they skip a
  // message: the colliders they answer for are looked up again before the next messages.
  void NoteLearned(Collider2D* self, bool bodySide);
  static PhysicsReceivers& ReceiversOf(std::shared_ptr<PhysicsReceivers>& cache, GameObject* go);
  // Works out r.wanted from what its receivers, and their classes, were found to skip.
  static void UpdateWanted(PhysicsReceivers& r);
  // Messages the receiver skips: found on it, or on another object of its class (a class that
  // does not override a message never takes it, see IPhysicsCallbacks).
  unsigned Skipped(IPhysicsCallbacks* cb) const;
  void NoteSkipped(IPhysicsCallbacks* cb);
  bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;

  class Filter;
  class Listener;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<Listener> listener_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  // bodies_[i]->body_ for every i, made again when bodiesChanged_ (bodies came, went, or got
  // or lost their Box2D body).
  std::vector<b2Body*> bodyOf_;
  bool bodiesChanged_ = true;
  // Pairs in touch, by key; kept up to date by Box2D's contact events and the overlap pass.
  std::unordered_map<PairKey, Touch, PairHash> touching_;
  std::vector<PairKey> changed_;      // pairs whose touch changed since the last messages
  std::vector<PairKey> changedScratch_;
  std::vector<Component*> calledScratch_;  // receivers one message went to
  std::vector<Collider2D*> movedScratch_, seekersScratch_;
  std::vector<b2AABB> seekerBoxesScratch_;
  std::vector<PairKey> overlapKeys_;  // pairs of the last overlap pass, sorted
  // The non-dynamic colliders as the last overlap pass saw them; gathered again when fixtures
  // or body types changed (stillDirty_).
  std::vector<Still> still_;
  bool stillDirty_ = true;
  uint32_t seenIgnoredLayers_[32] = {};
  std::set<std::pair<int64_t, int64_t>> seenIgnoredPairs_;
  // Messages some receiver takes, per collider (wanted_) and over the registered ones
  // (wantedAll_, from a count per message bit): worked out for every collider when message
  // takers were made or destroyed (receiversSeen_ against IPhysicsCallbacks::Generation); else
  // only for colliders that joined, changed bodies or whose receivers learned they skip a
  // message.
  std::vector<Collider2D*> receiversPending_;
  unsigned wantedAll_ = 0;
  int wantedCount_[6] = {};
  uint64_t wantedEpoch_ = 1;  // grows whenever some collider's wanted_ changes
  uint64_t quietEpoch_ = 0;   // wantedEpoch_ when no pair in touch took stays (0: some did)
  uint64_t receiversSeen_ = 0;
  // Messages found skipped, by receiver class; skippedVersion_ grows with every new finding,
  // and skippedSeen_ is the one all colliders were last looked up again for.
  std::vector<std::pair<const std::type_info*, unsigned>> skippedByClass_;
  uint64_t skippedVersion_ = 1, skippedSeen_ = 1;
  // Colliders forgotten while messages run; their pending messages are dropped.
  std::vector<const Collider2D*> dead_;
  bool dispatching_ = false;
  uint64_t step_ = 0;
  int nextOrder_ = 0;
  bool stepping_ = false;
  bool movesPending_ = false;  // some body may have a move waiting
};

}  // namespace kiln
