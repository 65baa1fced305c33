// Turns SDL events into raw input events. Window y grows downwards; ours grows upwards, and
// window points are scaled to the screen size the game renders at.
#pragma once

#include <vector>

#include <SDL.h>

#include "engine/input/raw_input_event.h"

namespace kiln {

struct SdlInput {
  // Appends the raw events for `e` (none for events that are not input). Mouse events that
  // SDL synthesises from touches are dropped: the finger events already carry them.
  static void Translate(const SDL_Event& e, int windowWidth, int windowHeight, int screenWidth,
                        int screenHeight, std::vector<RawInputEvent>& out);
  // Translate then Input::QueueEvent each result.
  static void Queue(const SDL_Event& e, int windowWidth, int windowHeight, int screenWidth, int screenHeight);
  static KeyCode KeyFromSdl(SDL_Keycode key);
  // Forgets the finger id mapping (tests).
  static void ResetForTests();
};

}  // namespace kiln
