/*
 * Reports a fill value to listeners and shows it by shifting a mask. Until isDone_ is set, Update
 * calls the change callbacks and moves the mask; the next Update after that empties both lists and
 * calls the done callbacks. ResetTimer restarts the value only, so callbacks must be registered
 * again after a finished run.
 */
#include "scene/sprite_progress_bar.h"

#include <cmath>

namespace Vellum {

int SpriteProgressBar::OnChange(std::function<void(float)> callback) {
  // Both lists draw ids from next_, so an id belongs to one list only.
  onChange_.emplace_back(++next_, std::move(callback));
  return next_;
}

int SpriteProgressBar::OnDone(std::function<void()> callback) {
  onDone_.emplace_back(++next_, std::move(callback));
  return next_;
}

void SpriteProgressBar::RemoveOnChange(int id) {
  std::erase_if(onChange_, [id](const auto& e) { return e.first == id; });
}

void SpriteProgressBar::RemoveOnDone(int id) {
  std::erase_if(onDone_, [id](const auto& e) { return e.first == id; });
}

void SpriteProgressBar::ResetTimer() {
  isDone_ = false;
  m_value = 0;
}

void SpriteProgressBar::SetProgressBarFillValue() {
  float span = PROGRESS_BAR_END_VALUE - PROGRESS_BAR_START_VALUE;
  // A value of 0.5 gives 0.5 * 2.247 - 2.247 = -1.1235.
  maskPosition = {m_value * span + PROGRESS_BAR_START_VALUE, 0, 0};
  if (kiln::Transform* mask = progressBarMask.get()) mask->set_localPosition(maskPosition);
}

void SpriteProgressBar::Update() {
  if (!isDone_) {
    float percent = std::floor(m_value) * 100.0f;  // whole-number part: 0 until the bar is full
    // Callbacks may add or remove entries, so a copy is walked; one removed meanwhile still runs
    // this frame.
    auto change = onChange_;
    for (auto& [id, fn] : change)
      if (fn) fn(percent);
    isDone_ = m_value >= 1.0f;
    SetProgressBarFillValue();
    return;
  }
  // Emptying the lists before the calls makes each callback run once and keeps one that is
  // registered during the calls.
  auto done = std::move(onDone_);
  onDone_.clear();
  onChange_.clear();
  for (auto& [id, fn] : done)
    if (fn) fn();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::SpriteProgressBar)
