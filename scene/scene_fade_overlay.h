// SceneFadeOverlay: the full-screen sprite in front of the camera that covers scene changes.
// It fades its opacity linearly (0.5 s for a full fade) and calls a completion action once when
// a fade passes its end. A fade replaced by another never calls its action.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class SceneFadeOverlay : public kiln::MonoBehaviour {
  KILN_COMPONENT(SceneFadeOverlay, kiln::MonoBehaviour)

 public:
  // The number is also the sign of the opacity change.
  enum Mode : int32_t { NONE = 0, IN = 1, OUT = -1 };

  float fadeTime = 0.5f;
  kiln::Ref<kiln::SpriteRenderer> m_renderer;
  kiln::Color m_color;
  Mode m_currentMode = NONE;
  std::function<void()> m_onFinished;

  // Starts a fade (IN towards covered, OUT towards clear) or stops one (NONE). A fade that does
  // not start at its target first jumps to its start value.
  void SetFade(Mode mode, std::function<void()> onFinished = nullptr);
  void SetAlpha(float value);
  float alpha() const { return m_color.a; }
  bool isFadeIn() const { return m_color.a >= 1 || m_currentMode == IN; }
  bool isFadeOut() const { return m_color.a <= 0 || m_currentMode == OUT; }
  bool isIdle() const { return m_currentMode == NONE; }

  void Awake() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("fadeTime", &SceneFadeOverlay::fadeTime);
  }

 private:
  bool EnsureRenderer();
  bool rendererTaken_ = false;
  int fadeCount_ = 0;  // fades started, so an action that starts one is noticed
};

}  // namespace Vellum
