/*
 * Derives the engine's clocks from one source, RealNow, which reads either the fixed clock or the
 * steady clock. BeginFrame turns the change since the previous frame into deltas and adds them up,
 * so scaled and unscaled time stand still within a frame, while real time on the steady clock
 * moves on.
 */
#include "engine/routine/time.h"

#include <algorithm>

namespace kiln {

double Time::RealNow() {
  if (fixed_) return fixedClock_;
  if (!started_) {
    started_ = true;
    realStart_ = std::chrono::steady_clock::now();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count();
}

std::chrono::system_clock::time_point Time::Now() {
  if (!wallStartSet_) {
    wallStartSet_ = true;
    // A fixed clock starts on a fixed day so runs repeat; the real clock starts now.
    wallStart_ = fixed_ ? std::chrono::system_clock::time_point(std::chrono::seconds(1767225600))  // 2026-01-01
                        : std::chrono::system_clock::now() - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                                 std::chrono::duration<double>(RealNow()));
  }
  return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(RealNow()));
}

void Time::SetWallClockStart(std::chrono::system_clock::time_point start) {
  // The elapsed time is subtracted because Now adds it back: 12:00:00 set at clock 30 s is stored
  // as 11:59:30.
  wallStart_ = start - std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(RealNow()));
  wallStartSet_ = true;
}

void Time::UseFixedStep(double dt) {
  fixed_ = true;
  fixedStep_ = dt > 0 ? dt : 1.0 / 60.0;
}

void Time::UseRealClock() {
  fixed_ = false;
  started_ = false;
}

void Time::AdvanceClock(double seconds) {
  if (fixed_ && seconds > 0) fixedClock_ += seconds;
}

double Time::BeginFrame() {
  if (fixed_) fixedClock_ += fixedStep_;
  double now = RealNow();
  // Clamped at zero because UseRealClock restarts the clock, which can put now below lastClock_.
  unscaledDelta_ = frameCount_ == 0 && !fixed_ ? 0.0 : std::max(0.0, now - lastClock_);
  if (fixed_ && frameCount_ == 0) unscaledDelta_ = fixedStep_;
  lastClock_ = now;
  ++frameCount_;
  // Only scaled time is capped: a 0.5 s hitch adds 1/3 s to time_ at scale 1, but 0.5 s to
  // unscaledTime_.
  delta_ = std::min(unscaledDelta_, maxDelta_) * timeScale_;
  time_ += delta_;
  unscaledTime_ += unscaledDelta_;
  return delta_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  timeScale_ = 1;
  time_ = unscaledTime_ = 0;
  fixedDelta_ = 0.02;
  maxDelta_ = 1.0 / 3.0;
  frameCount_ = 0;
  inFixed_ = false;
  fixedClock_ = 0;
  lastClock_ = 0;
  started_ = false;
  wallStartSet_ = false;
}

}  // namespace kiln
