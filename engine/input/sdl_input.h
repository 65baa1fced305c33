// Turns SDL events into raw input events. Window y grows downwards; ours grows upwards, and
// window points are scaled to the screen size the game renders at. Wheel steps keep SDL's
// sense (y up) and flipped wheels are turned back; typed text and compositions pass as UTF-8.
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
  // Switches SDL's text input (typed-text and composition events) when SDL's video runs.
  static void SetTextInputActive(bool on);
  // Forgets the finger id mapping (tests).
  static void ResetForTests();
};

}  // namespace kiln
