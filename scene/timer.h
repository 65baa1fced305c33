// Timer: the HUD countdown. AddTime sets the remaining seconds and starts a countdown that waits
// in real time (it runs on at time scale 0); at zero it restarts the scene or goes on to the
// next one. Every countdown started by AddTime counts (two at once count 2 a second), but the
// time-out fires once for the countdown that reaches zero first.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/callback.h"

namespace Vellum {

class Timer : public kiln::MonoBehaviour {
  KILN_COMPONENT(Timer, kiln::MonoBehaviour)

 public:
  static constexpr const char* CURRENT_TIME_OBJECT = "Current Time";

  kiln::Ref<kiln::TextMesh> text;
  bool restartSceneOnTimerEnd = false;
  float currentTime = 0;
  // Called once when the countdown reaches zero, before the scene changes.
  Callback onTimeOut;

  void AddTime(float seconds);
  kiln::Routine TimeCountDown();
  void RestartScene();
  void StopTimer();
  // The text of a remaining time: the shortest decimal form (30, 2.5).
  static std::string Format(float seconds);

  void Awake() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("text", &Timer::text).add("restartSceneOnTimerEnd", &Timer::restartSceneOnTimerEnd);
  }

 private:
  void TimeOut();
  bool timedOut_ = false;
};

}  // namespace Vellum
