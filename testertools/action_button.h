#pragma once
// ActionButton: the hidden tap area that unlocks the console. Every press of the primary
// pointer inside its screen rectangle counts one tap; a press outside starts the count again.
// The counter is class-wide, so several areas share it.
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik {

class ActionButton : public kiln::MonoBehaviour {
  KILN_COMPONENT(ActionButton, kiln::MonoBehaviour)

 public:
  static int actions_couted() { return actions_couted_; }
  static void set_actions_couted(int n) { actions_couted_ = n; }
  static void Reset() { actions_couted_ = 0; }

  void Start() override;
  void Update() override;

  kiln::RectTransform* rect_transform = nullptr;

 private:
  static inline int actions_couted_ = 0;
};

}  // namespace Quorvik
