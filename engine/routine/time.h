// Time: the frame clock of the engine. Scaled time drives game animation; unscaled and real
// time keep running while the game is paused (time scale 0). Tests and headless runs use a
// fixed step so that every run is the same.
#pragma once

#include <chrono>
#include <cstdint>

namespace kiln {

class Time {
 public:
  static float deltaTime() { return static_cast<float>(delta_); }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
  static float timeScale() { return static_cast<float>(timeScale_); }
  static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  // Seconds of the engine clock since start, read now (advances per frame with a fixed step).
  static float realtimeSinceStartup() { return static_cast<float>(RealNow()); }
  static double realtimeSinceStartupAsDouble() { return RealNow(); }
  static int frameCount() { return frameCount_; }
  static float fixedDeltaTime() { return static_cast<float>(fixedDelta_); }
  static void SetFixedDeltaTime(float dt) { fixedDelta_ = dt > 0 ? dt : 0.02; }
  static float maximumDeltaTime() { return static_cast<float>(maxDelta_); }
  static void SetMaximumDeltaTime(float dt) { maxDelta_ = dt > 0 ? dt : 1.0 / 3.0; }
  // True while the physics stage runs its fixed steps: deltaTime then reads fixedDeltaTime.
  static bool inFixedTimeStep() { return inFixed_; }

  // Wall clock of the game ("now"); with a fixed step it starts at a fixed moment and advances
  // with the engine clock.
  static std::chrono::system_clock::time_point Now();
  static void SetWallClockStart(std::chrono::system_clock::time_point start);

  // Every frame advances the clock by exactly dt seconds.
  static void UseFixedStep(double dt);
  // The clock follows the machine's steady clock.
  static void UseRealClock();
  static bool usingFixedStep() { return fixed_; }
  // Advances the fixed clock without a frame (tests that wait for worker threads).
  static void AdvanceClock(double seconds);

  // Called by the player loop at the start of every frame; returns the frame's scaled delta (as
  // kept, before deltaTime rounds it), so that the loop counts its fixed steps with it at once.
  static double BeginFrame();
  static void BeginFixedStep() {
    inFixed_ = true;
    savedDelta_ = delta_;
    delta_ = fixedDelta_ * (timeScale_ > 0 ? 1.0 : 0.0);
  }
  static void EndFixedStep() {
    inFixed_ = false;
    delta_ = savedDelta_;
  }
  // Back to the start: frame 0, time 0, time scale 1, real clock unless a fixed step is set.
  static void Reset();

 private:
  static double RealNow();

  static inline double delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1, time_ = 0, unscaledTime_ = 0;
  static inline double fixedDelta_ = 0.02, maxDelta_ = 1.0 / 3.0, savedDelta_ = 0;
  static inline int frameCount_ = 0;
  static inline bool fixed_ = false, inFixed_ = false;
  static inline double fixedStep_ = 1.0 / 60.0, fixedClock_ = 0, lastClock_ = 0;
  static inline bool started_ = false;
  static inline std::chrono::steady_clock::time_point realStart_{};
  static inline std::chrono::system_clock::time_point wallStart_{};
  static inline bool wallStartSet_ = false;
};

}  // namespace kiln
