#pragma once
// EventTrigger: raises EnabledEvent whenever its object is enabled and DisabledEvent whenever
// it is disabled; an empty list does nothing.
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/ui_event.h"

namespace Quorvik {

class EventTrigger : public kiln::MonoBehaviour {
  KILN_COMPONENT(EventTrigger, kiln::MonoBehaviour)

 public:
  kiln::UIEvent<> EnabledEvent;
  kiln::UIEvent<> DisabledEvent;

  void OnEnable() override { EnabledEvent.Invoke(); }
  void OnDisable() override { DisabledEvent.Invoke(); }
};

}  // namespace Quorvik
