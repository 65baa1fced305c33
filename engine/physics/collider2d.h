// Collider2D: the shape of an object for the physics step and the queries. Without a
// Rigidbody2D on the object or a parent, a collider is static and follows its transform when
// code moves it. Subclasses give their shape in the object's local space.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"
#include "engine/physics/kept_transform.h"
#include "engine/physics/physics_material2d.h"

class b2Body;
class b2Fixture;

namespace kiln {

class Rigidbody2D;
class CompositeCollider2D;
struct PhysicsReceivers;

// One convex piece of a collider in local space: a circle, or a convex polygon.
struct ColliderShape {
  bool circle = false;
  Vector2 center;
  float radius = 0;
  std::vector<Vector2> points;
};

class Collider2D : public Behaviour {
  KILN_COMPONENT(Collider2D, Behaviour)
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool t);
  Vector2 offset() const { return offset_; }
  void set_offset(Vector2 o);
  bool usedByComposite() const { return usedByComposite_; }
  void set_usedByComposite(bool u);
  float density() const { return density_; }
  void set_density(float d);
  float friction() const { return friction_; }
  void set_friction(float f);
  float bounciness() const { return bounciness_; }
  void set_bounciness(float b);
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);

  // The body the collider moves with (on the object or a parent), or nullptr.
  Rigidbody2D* attachedRigidbody() const;
  CompositeCollider2D* composite() const;
  // World bounds of the shape (z = the transform's z); empty bounds at the transform when the
  // collider has no shape.
  virtual Bounds bounds() const;
  bool OverlapPoint(Vector2 point) const;
  Vector2 ClosestPoint(Vector2 position) const;
  bool IsTouching(Collider2D* other) const;
  bool IsTouchingLayers(int layerMask = -1) const;
  // Local shapes after offset, as the physics step builds them.
  std::vector<ColliderShape> LocalShapes() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("isTrigger", &Collider2D::isTrigger_).add("offset", &Collider2D::offset_)
        .add("usedByComposite", &Collider2D::usedByComposite_).add("density", &Collider2D::density_)
        .add("friction", &Collider2D::friction_).add("bounciness", &Collider2D::bounciness_)
        .add("sharedMaterial", &Collider2D::material_);
  }

 protected:
  // Local shapes before the offset.
  virtual void BuildShapes(std::vector<ColliderShape>& out) const {}
  // Called at the first Awake of a collider added by code (not loaded from a scene or cloned):
  // subclasses size themselves to the object's sprite.
  virtual void FitToSprite() {}
  // Subclass setters call this so the step rebuilds the shape.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  // Simulation state, owned by the physics world; what a step reads of every collider first,
  // kept together (a step walks all of them).
  uint64_t syncedVersion_ = 0;
  Rigidbody2D* bodyOwner_ = nullptr;
  b2Body* fixtureBody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body of a collider without a Rigidbody2D
  KeptTransform keptTransform_;
  bool registered_ = false;
  bool shapeDirty_ = true;
  bool onBodyTransform_ = false;  // bodyOwner_ is on this collider's object
  bool isTrigger_ = false;
  Vector2 offset_;
  bool usedByComposite_ = false;
  float density_ = 1, friction_ = 0.4f, bounciness_ = 0;
  std::shared_ptr<PhysicsMaterial2D> material_;
  bool addedByCode_ = false;
  bool fitted_ = false;
  std::vector<b2Fixture*> fixtures_;
  Vector3 syncedScale_;      // the transform's local scale at the last sync
  bool syncedPlain_ = false;  // the transform was a root turned only about z at the last sync
  float reach_ = 0;      // farthest point of the fixtures from their body's origin
  float relative_[6] = {0, 0, 0, 0, 0, 0};  // collider pose in the body frame
  int order_ = 0;  // registration order, ties in queries
  std::shared_ptr<PhysicsReceivers> receivers_;  // message takers on this object
  unsigned wanted_ = 63;  // messages its receivers take, as of this step's messages
  bool receiversNoted_ = false;  // listed to have its receivers looked up before the next messages
  // The last attachedRigidbody lookup, kept while no Rigidbody2D was made or destroyed and the
  // chain of transforms up to the root is the same (at most kChain deep).
  static constexpr int kChain = 8;
  mutable Rigidbody2D* rbFound_ = nullptr;
  mutable uint64_t rbGeneration_ = 0;  // 0: nothing kept
  mutable int rbDepth_ = 0;
  mutable const Transform* rbChain_[kChain] = {};
};

}  // namespace kiln
