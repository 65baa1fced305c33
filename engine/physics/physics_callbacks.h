// The physics messages. A component that wants them inherits IPhysicsCallbacks next to its
// Behaviour base; the physics step calls every such component on the collider's object (and
// on the attached body's object when that is another one), after the step, enabled or not.
#pragma once

#include "engine/physics/collision2d.h"

namespace kiln {

class Collider2D;

class IPhysicsCallbacks {
 public:
  virtual ~IPhysicsCallbacks();
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(Collision2D& collision) {}
  virtual void OnCollisionStay2D(Collision2D& collision) {}
  virtual void OnCollisionExit2D(Collision2D& collision) {}
};

}  // namespace kiln
