// SmartObjectGeneratorBase: what the template asks of a creation renderer. The renderers live
// with the player's creations (progression) and are added by class name, so the template
// needs only this call.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Vellum {

class PlayObj;

class SmartObjectGeneratorBase : public kiln::Behaviour {
  KILN_COMPONENT(SmartObjectGeneratorBase, kiln::Behaviour)

 public:
  // Draws `objects` into the creation picture of the smart object sObj and saves it with its
  // offset. Failures are logged and never reach the caller.
  virtual void GenerateSmart(PlayObj* sObj, const std::vector<kiln::GameObject*>& objects) = 0;
};

}  // namespace Vellum
