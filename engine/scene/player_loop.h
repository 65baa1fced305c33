// PlayerLoop: one frame of the engine, in a fixed order:
//   time, main-thread queue and HTTP, input, fixed steps (FixedUpdate then physics), Update,
//   routines, LateUpdate, render, end-of-frame routines, deferred destruction, scene loads.
// Modules hook their work into the stages; a module's hook is added by its own code.
#pragma once

#include <functional>
#include <string>

namespace kiln {

class PlayerLoop {
 public:
  enum class Stage { Input, FixedStep, Render, EndOfFrame };

  // Adds a hook to a stage; hooks of a stage run in the order of `order`, then of adding.
  static int AddHook(Stage stage, const std::string& name, std::function<void()> fn, int order = 0);
  static void RemoveHook(int id);

  // Runs one frame.
  static void Frame();
  // Runs n frames.
  static void Frames(int n);
  // Wires the application's pause, focus and quit events to the behaviours (done once, also
  // by the first Frame).
  static void Init();
  // Raises quit: behaviours hear OnApplicationQuit once.
  static void Quit();
  // Resets the world, the scheduler, time and scene loads (tests).
  static void ResetAll();
};

}  // namespace kiln
