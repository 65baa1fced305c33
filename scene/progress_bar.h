// ProgressBar: a UI bar whose value 0..1 is the fill amount of the image on its object and a
// percentage text beside it. While not done it tells its change subscribers the percentage
// every frame; once the value reaches 1 it tells its done subscribers once and forgets all.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Vellum {

class ProgressBar : public kiln::MonoBehaviour {
  KILN_COMPONENT(ProgressBar, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::Image> m_fillImage;
  kiln::Ref<kiln::Text> m_fillText;
  float m_value = 0;
  bool m_isDone = false;
  std::vector<std::function<void(float)>> OnChangeEvent;
  std::vector<std::function<void()>> OnDoneEvent;

  float Value() const { return m_value; }
  void SetValue(float v) { m_value = v; }
  void OnChange(std::function<void(float)> f) { OnChangeEvent.push_back(std::move(f)); }
  void OnDone(std::function<void()> f) { OnDoneEvent.push_back(std::move(f)); }

  void Awake() override;
  void Update() override;
};

}  // namespace Vellum
