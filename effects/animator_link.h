// The effects' use of an animator on a scene object: find it, switch it, play a state by name.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace Quorvik {

struct AnimatorLink {
  // The object's animator, or nullptr.
  static kiln::Animator* Find(kiln::GameObject* go) { return go ? go->GetComponent<kiln::Animator>() : nullptr; }
  static void SetEnabled(kiln::Animator* animator, bool enabled) {
    if (animator) animator->set_enabled(enabled);
  }
  // Enables the animator and plays the named state.
  static void Play(kiln::Animator* animator, const std::string& state) {
    if (!animator) return;
    animator->set_enabled(true);
    animator->Play(state);
  }
};

}  // namespace Quorvik
