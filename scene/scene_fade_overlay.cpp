#include "scene/scene_fade_overlay.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/routine/time.h"

namespace Vellum {

// The manager may start a fade before this component's own Awake ran (it wakes first in the
// scene), so the renderer is taken on first need.
bool SceneFadeOverlay::EnsureRenderer() {
  if (m_renderer) return true;
  if (rendererTaken_) return false;
  rendererTaken_ = true;
  m_renderer.reset(GetComponent<kiln::SpriteRenderer>());
  if (!m_renderer) return false;
  m_color = m_renderer->color;
  return true;
}

void SceneFadeOverlay::Awake() {
  if (!EnsureRenderer()) gameObject()->SetActive(false);
}

void SceneFadeOverlay::SetAlpha(float value) {
  EnsureRenderer();
  m_color.a = std::clamp(value, 0.0f, 1.0f);
  if (kiln::SpriteRenderer* r = m_renderer.get()) r->color = m_color;
}

void SceneFadeOverlay::SetFade(Mode mode, std::function<void()> onFinished) {
  if (!EnsureRenderer()) return;
  m_renderer->set_enabled(true);
  ++fadeCount_;
  m_currentMode = mode;
  m_onFinished = std::move(onFinished);
  if (mode == IN && m_color.a != 1) SetAlpha(0);
  if (mode == OUT && m_color.a != 0) SetAlpha(1);
}

void SceneFadeOverlay::Update() {
  if (m_currentMode == NONE || !m_renderer) return;
  float fade = fadeTime > 0 ? fadeTime : 0.0001f;
  float a = m_color.a + kiln::Time::deltaTime() / fade * static_cast<float>(m_currentMode);
  SetAlpha(a);
  if (a < 0 || a > 1) {
    // The action may start the next fade; that one is kept, not stopped here.
    std::function<void()> done = std::move(m_onFinished);
    m_onFinished = nullptr;
    int before = fadeCount_;
    if (done) done();
    if (fadeCount_ == before) SetFade(NONE, nullptr);
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::SceneFadeOverlay)
