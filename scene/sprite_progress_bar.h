// SpriteProgressBar: a bar that templates fill by code (timers, progress). Its value 0..1
// moves a mask over the fill sprite from x -2.247 (empty) to x 0 (full) in the mask parent's
// space. Change callbacks hear the whole percent every frame until the bar is done; done
// callbacks run once, on the frame after the value reached 1.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class SpriteProgressBar : public kiln::MonoBehaviour {
  KILN_COMPONENT(SpriteProgressBar, kiln::MonoBehaviour)

 public:
  static constexpr float PROGRESS_BAR_START_VALUE = -2.247f;
  static constexpr float PROGRESS_BAR_END_VALUE = 0.0f;

  kiln::Ref<kiln::Transform> progressBarMask;
  kiln::Vector3 maskPosition;
  float m_value = 0;

  bool IsDone() const { return isDone_; }
  void set_IsDone(bool d) { isDone_ = d; }
  float Value() const { return m_value; }
  void set_Value(float v) { m_value = v; }

  // Callbacks; the returned id removes a single one.
  int OnChange(std::function<void(float)> callback);
  int OnDone(std::function<void()> callback);
  void RemoveOnChange(int id);
  void RemoveOnDone(int id);

  void ResetTimer();
  void SetProgressBarFillValue();

  void Awake() override { ResetTimer(); }
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("progressBarMask", &SpriteProgressBar::progressBarMask).add("maskPosition", &SpriteProgressBar::maskPosition);
  }

 private:
  bool isDone_ = false;
  int next_ = 0;
  std::vector<std::pair<int, std::function<void(float)>>> onChange_;
  std::vector<std::pair<int, std::function<void()>>> onDone_;
};

}  // namespace Vellum
