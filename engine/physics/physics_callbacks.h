// The physics messages. A component that wants them inherits IPhysicsCallbacks next to its
// Behaviour base and overrides the ones it needs; the physics step calls every such component
// on the collider's object (and on the attached body's object when that is another one), after
// the step, enabled or not. A message that a class does not override is not sent to it again
// (the default bodies note that), so an override must not call the default body.
#pragma once

#include <cstdint>

#include "engine/physics/collision2d.h"

namespace kiln {

class Collider2D;

class IPhysicsCallbacks {
 public:
  IPhysicsCallbacks();
  IPhysicsCallbacks(const IPhysicsCallbacks& o);
  IPhysicsCallbacks& operator=(const IPhysicsCallbacks& o) = default;
  virtual ~IPhysicsCallbacks();
  // Grows whenever a message taker is made or destroyed (the step keeps who takes what).
  static uint64_t Generation();
  virtual void OnTriggerEnter2D(Collider2D* other) { unused_ |= 1; }
  virtual void OnTriggerStay2D(Collider2D* other) { unused_ |= 2; }
  virtual void OnTriggerExit2D(Collider2D* other) { unused_ |= 4; }
  virtual void OnCollisionEnter2D(Collision2D& collision) { unused_ |= 8; }
  virtual void OnCollisionStay2D(Collision2D& collision) { unused_ |= 16; }
  virtual void OnCollisionExit2D(Collision2D& collision) { unused_ |= 32; }

  // Messages found not overridden (bit per message, in the order above).
  unsigned physicsMessagesUnused() const { return unused_; }

 private:
  unsigned unused_ = 0;
};

}  // namespace kiln
