/*
 * Finds an object's animator by class name, switches it, and plays states through one replaceable
 * function shared by all callers.
 */
#include "effects/animator_link.h"

#include <cstring>

namespace Quorvik {
namespace {
AnimatorLink::StatePlayer& Player() {
  static AnimatorLink::StatePlayer player = nullptr;
  return player;
}
}  // namespace

kiln::Behaviour* AnimatorLink::Find(kiln::GameObject* go) {
  if (!go) return nullptr;
  // The name must match exactly, and the first match wins.
  for (kiln::Behaviour* b : go->GetComponents<kiln::Behaviour>())
    if (!std::strcmp(b->className(), "Animator")) return b;
  return nullptr;
}

void AnimatorLink::SetEnabled(kiln::Behaviour* animator, bool enabled) {
  if (animator) animator->set_enabled(enabled);
}

void AnimatorLink::Play(kiln::Behaviour* animator, const std::string& state) {
  if (!animator) return;
  animator->set_enabled(true);
  // Until a player is set, Play only enables the animator.
  if (StatePlayer p = Player()) p(animator, state);
}

void AnimatorLink::SetStatePlayer(StatePlayer player) { Player() = player; }

}  // namespace Quorvik
