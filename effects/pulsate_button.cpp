/*
 * Start stores the resting scale and launches one coroutine, which builds a fresh tween sequence
 * for each pulse and waits on real time in between.
 */
#include "effects/pulsate_button.h"

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Quorvik {

void PulsateButton::Start() {
  originalScale = transform()->localScale();
  StartCoroutine(Pulse());
}

kiln::Routine PulsateButton::Pulse() {
  co_await kiln::WaitForSecondsRealtime{1.0f};
  for (;;) {
    // Ends the coroutine for good: nothing here but Start launches it.
    if (!gameObject()->activeSelf()) co_return;
    kiln::Transform* t = transform();
    kiln::Sequence pulse = kiln::Tween::NewSequence(gameObject());
    // Targets come from the stored scale, so an interrupted pulse cannot shift later ones.
    pulse.Append(kiln::Tween::Scale(t, originalScale * 0.9f, STEP_DURATION / 2))
        .Append(kiln::Tween::Scale(t, originalScale * 1.1f, STEP_DURATION))
        .Append(kiln::Tween::Scale(t, originalScale, STEP_DURATION))
        .SetUpdate(true);
    // The third step starts at 0.225 s; the pause is counted from there.
    co_await kiln::WaitForSecondsRealtime{STEP_DURATION / 2 + STEP_DURATION + PAUSE_DURATION};
  }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::PulsateButton)
