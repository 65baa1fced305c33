/*
 * Samples a gradient, searching colour and opacity in two separate key lists that may differ in
 * length but must each be sorted by time, and finds or adds the renderer beside a particle system.
 */
#include "engine/anim/particle_system.h"

#include "engine/core/game_object.h"

namespace kiln {

Color Gradient::Evaluate(float time) const {
  Color c = Color::white();
  if (!colorKeys.empty()) {
    if (time <= colorKeys.front().time) {
      c = colorKeys.front().color;
    } else if (time >= colorKeys.back().time) {
      c = colorKeys.back().color;
    } else {
      for (size_t i = 1; i < colorKeys.size(); ++i)
        if (time <= colorKeys[i].time) {
          const auto& a = colorKeys[i - 1];
          const auto& b = colorKeys[i];
          float span = b.time - a.time;
          // Keys at 0.2 and 0.6 sampled at 0.3 give (0.3 - 0.2) / 0.4 = 0.25, a quarter of the
          // way.
          c = Color::Lerp(a.color, b.color, span > 0 ? (time - a.time) / span : 0);
          break;
        }
    }
  }
  float alpha = 1;
  if (!alphaKeys.empty()) {
    if (time <= alphaKeys.front().time) {
      alpha = alphaKeys.front().alpha;
    } else if (time >= alphaKeys.back().time) {
      alpha = alphaKeys.back().alpha;
    } else {
      for (size_t i = 1; i < alphaKeys.size(); ++i)
        if (time <= alphaKeys[i].time) {
          const auto& a = alphaKeys[i - 1];
          const auto& b = alphaKeys[i];
          float span = b.time - a.time;
          alpha = Mathf::Lerp(a.alpha, b.alpha, span > 0 ? (time - a.time) / span : 0);
          break;
        }
    }
  }
  // Replaces the colour keys' own alpha, so opacity comes from alphaKeys alone.
  c.a = alpha;
  return c;
}

ParticleSystemRenderer* ParticleSystem::renderer() {
  if (auto* r = GetComponent<ParticleSystemRenderer>()) return r;
  // Null when the system has no game object, so callers must check.
  return gameObject() ? gameObject()->AddComponent<ParticleSystemRenderer>() : nullptr;
}

}  // namespace kiln

KILN_REGISTER(kiln::ParticleSystem)
KILN_REGISTER(kiln::ParticleSystemRenderer)
