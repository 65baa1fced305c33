// The effects' link to an animator on a scene object: found by its class name, so that the
// particle components need nothing more of it than switching it and playing a state by name.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace Quorvik {

struct AnimatorLink {
  // The object's animator component, or nullptr.
  static kiln::Behaviour* Find(kiln::GameObject* go);
  static void SetEnabled(kiln::Behaviour* animator, bool enabled);
  // Plays the named state when the animator offers a way to (a registered player); enabling it
  // is the least it does.
  static void Play(kiln::Behaviour* animator, const std::string& state);
  using StatePlayer = void (*)(kiln::Behaviour* animator, const std::string& state);
  // The animator module registers how a state is played.
  static void SetStatePlayer(StatePlayer player);
};

}  // namespace Quorvik
