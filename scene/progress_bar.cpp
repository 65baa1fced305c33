/*
 * Polls the value each frame, first telling subscribers and drawing, then latching the done flag,
 * so done subscribers run on the following update.
 */
#include "scene/progress_bar.h"

#include "engine/core/game_object.h"



namespace Vellum {

void ProgressBar::Awake() {
  m_fillImage.reset(GetComponent<kiln::Image>());
  m_fillText.reset(GetComponent<kiln::Text>());
  m_value = 0;
  m_isDone = false;
}

void ProgressBar::Update() {
  if (m_isDone) {
    std::vector<std::function<void()>> done;
    // Emptying the list before the calls makes each subscriber run once and lets a callback
    // subscribe again safely.
    done.swap(OnDoneEvent);
    OnChangeEvent.clear();
    for (auto& f : done)
      if (f) f();
    return;
  }
  int percent = static_cast<int>(m_value * 100);
  std::vector<std::function<void(float)>> change = OnChangeEvent;
  for (auto& f : change)
    if (f) f(static_cast<float>(percent));
  if (kiln::Image* image = m_fillImage.get()) image->fillAmount = m_value;
  // The percentage is truncated: 0.999 shows 99%. Exactly 1 shows 100%, and only larger values
  // show the done text.
  if (kiln::Text* text = m_fillText.get()) text->text = m_value > 1 ? " Done!" : std::to_string(percent) + "%";
  m_isDone = m_value >= 1;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::ProgressBar)
