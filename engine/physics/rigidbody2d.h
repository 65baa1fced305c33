// Rigidbody2D: puts the object (and the colliders on it and its children) under the physics
// simulation. Values set before the body exists are kept and applied when it is made.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"
#include "engine/physics/kept_transform.h"
#include "engine/physics/physics_material2d.h"

class b2Body;

namespace kiln {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
// Bit flags.
enum class RigidbodyConstraints2D { None = 0, FreezePositionX = 1, FreezePositionY = 2, FreezePosition = 3,
                                    FreezeRotation = 4, FreezeAll = 7 };

class Collider2D;
struct PhysicsReceivers;

class Rigidbody2D : public Behaviour {
  KILN_COMPONENT(Rigidbody2D, Behaviour)
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;
  // Grows whenever a Rigidbody2D is made or destroyed (lets colliders keep their body lookup).
  static uint64_t Generation();

  RigidbodyType2D bodyType() const { return bodyType_; }
  void set_bodyType(RigidbodyType2D t);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void set_isKinematic(bool k) { set_bodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  bool simulated() const { return simulated_; }
  void set_simulated(bool s);
  bool useFullKinematicContacts() const { return useFullKinematicContacts_; }
  void set_useFullKinematicContacts(bool v) { useFullKinematicContacts_ = v; }

  float mass() const;
  void set_mass(float m);
  float gravityScale() const { return gravityScale_; }
  void set_gravityScale(float g);
  float drag() const { return drag_; }
  void set_drag(float d);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d);
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void set_constraints(RigidbodyConstraints2D c);
  bool freezeRotation() const { return (int(constraints_) & int(RigidbodyConstraints2D::FreezeRotation)) != 0; }
  void set_freezeRotation(bool f);
  CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetectionMode_; }
  void set_collisionDetectionMode(CollisionDetectionMode2D m);
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void set_sleepMode(RigidbodySleepMode2D m);
  // Used by attached colliders that have no material of their own.
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);
  bool useAutoMass() const { return useAutoMass_; }
  void set_useAutoMass(bool a);

  Vector2 velocity() const;
  void set_velocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void set_angularVelocity(float degreesPerSecond);
  Vector2 position() const;
  void set_position(Vector2 p);
  float rotation() const;  // degrees
  void set_rotation(float degrees);
  Vector2 centerOfMass() const;  // local
  void set_centerOfMass(Vector2 c);
  Vector2 worldCenterOfMass() const;
  float inertia() const;

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Kinematic moves: the body goes there in the next step.
  void MovePosition(Vector2 p);
  void MoveRotation(float degrees);
  void Sleep();
  void WakeUp();
  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  bool IsTouching(Collider2D* collider) const;
  bool OverlapPoint(Vector2 point) const;
  std::vector<Collider2D*> attachedColliders() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("bodyType", &Rigidbody2D::bodyType_).add("simulated", &Rigidbody2D::simulated_)
        .add("useFullKinematicContacts", &Rigidbody2D::useFullKinematicContacts_)
        .add("useAutoMass", &Rigidbody2D::useAutoMass_).add("mass", &Rigidbody2D::mass_)
        .add("drag", &Rigidbody2D::drag_).add("angularDrag", &Rigidbody2D::angularDrag_)
        .add("gravityScale", &Rigidbody2D::gravityScale_).add("constraints", &Rigidbody2D::constraints_)
        .add("collisionDetection", &Rigidbody2D::collisionDetectionMode_).add("sleepMode", &Rigidbody2D::sleepMode_)
        .add("velocity", &Rigidbody2D::velocity_).add("angularVelocity", &Rigidbody2D::angularVelocity_)
        .add("sharedMaterial", &Rigidbody2D::material_);
  }

  // Internal: the Box2D body while the body is in the simulation.
  b2Body* body() const { return body_; }

 private:
  friend class PhysicsWorld;
  void ApplySettings();
  // What the step reads of every body, kept together (a step walks all of them).
  b2Body* body_ = nullptr;
  uint64_t syncedVersion_ = 0;  // transform version the body last matched
  uint64_t writeFrom_ = 0, writeTo_ = 0;  // transform versions around the last write-back that moved it
  float stepAngle_ = 0;  // body angle before the step, to turn the transform by the change
  Vector2 frozenPosition_;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  KeptTransform keptTransform_;
  bool simulated_ = true;
  bool registered_ = false;
  // Kinematic moves waiting for the next step.
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool useFullKinematicContacts_ = false;
  bool useAutoMass_ = false;
  float mass_ = 1;
  float drag_ = 0, angularDrag_ = 0.05f, gravityScale_ = 1;
  CollisionDetectionMode2D collisionDetectionMode_ = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  Vector2 velocity_;
  float angularVelocity_ = 0;
  std::shared_ptr<PhysicsMaterial2D> material_;
  bool hasCenterOfMass_ = false;
  Vector2 centerOfMass_;
  Vector2 movePosition_;  // targets of the waiting kinematic moves
  float moveRotation_ = 0;
  std::shared_ptr<PhysicsReceivers> receivers_;  // message takers on this object
};

}  // namespace kiln
