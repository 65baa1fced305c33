#pragma once
// DebugInfoUI: marks an object that only helps while building a console layout; the object
// removes itself before its first frame.
#include "engine/routine/mono_behaviour.h"

class DebugInfoUI : public kiln::MonoBehaviour {
  KILN_COMPONENT(DebugInfoUI, kiln::MonoBehaviour)

 public:
  void Start() override;
};
