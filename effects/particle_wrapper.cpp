/*
 * Drives whichever of a particle system and an animator its object has: Awake looks both up, and
 * Play and Stop act on those found. ApplyData places the object and copies the settings into the
 * particle system through the reference Awake took, so before Awake it changes the transform only.
 */
#include "effects/particle_wrapper.h"

#include <cmath>

#include "effects/animator_link.h"
#include "engine/core/game_object.h"

namespace Quorvik::Particles {

void ParticleWrapper::Awake() {
  m_particleSystem.reset(GetComponent<kiln::ParticleSystem>());
  has_particleSystem = m_particleSystem.get() != nullptr;
  m_animator.reset(AnimatorLink::Find(gameObject()));
  has_animator = m_animator.get() != nullptr;
  // Keeps the animation from running before Play enables it.
  if (has_animator) AnimatorLink::SetEnabled(m_animator.get(), false);
}

void ParticleWrapper::Play() {
  if (kiln::ParticleSystem* ps = m_particleSystem.get()) ps->Play();
  if (kiln::Animator* a = m_animator.get()) AnimatorLink::SetEnabled(a, true);
}

void ParticleWrapper::Stop() {
  if (kiln::ParticleSystem* ps = m_particleSystem.get()) ps->Stop();
  if (kiln::Animator* a = m_animator.get()) AnimatorLink::SetEnabled(a, false);
}

void ParticleWrapper::ApplyData() {
  kiln::Transform* t = transform();
  kiln::Vector3 local = anchor * (1 / SCREEN_SPACE_RATIO);
  t->set_localPosition(local);
  t->set_localScale(kiln::Vector3::one());
  if (kiln::ParticleSystem* ps = m_particleSystem.get()) {
    if (kiln::ParticleSystemRenderer* r = ps->renderer()) {
      kiln::Material* m = r->material();
      if (m) m->set_mainTexture(imageRes ? imageRes->texture() : nullptr);
    }
    ps->shape.scale = {bound.x / SCREEN_SPACE_RATIO, bound.y / SCREEN_SPACE_RATIO, 0};
    if (randomColor) {
      ps->main.maxParticles = amount;
      // Scales the curve in place: a speed of 150 turns a constant of 2 into 3, and a second
      // ApplyData would make it 4.5. Curves of other modes stay as they are.
      auto scaleCurve = [](kiln::MinMaxCurve& c, float k) {
        if (c.mode == kiln::MinMaxCurve::Mode::Constant) {
          c.constant *= k;
        } else if (c.mode == kiln::MinMaxCurve::Mode::TwoConstants) {
          c.constantMin *= k;
          c.constantMax *= k;
        }
      };
      scaleCurve(ps->main.startSpeed, speed / SETTING_RATIO);
      scaleCurve(ps->main.startSize, size / SETTING_RATIO);
      kiln::Gradient g;
      g.SetKeys({{kiln::Color::red(), 0},
                 {kiln::Color::magenta(), 0.2f},
                 {kiln::Color::blue(), 0.4f},
                 {kiln::Color(0, 1, 1, 1), 0.6f},
                 {kiln::Color::green(), 0.8f},
                 {kiln::Color(1, 0.92f, 0.016f, 1), 1}},
                {{1, 0}, {1, 1}});
      ps->main.startColor = kiln::MinMaxGradient(g);
    }
  }
  // Turned by the unsigned angle between the local position and the direction.
  kiln::Vector2 from{local.x, local.y};
  float lengths = from.magnitude() * direction.magnitude();
  float angle = 0;
  // A zero anchor or direction has no angle to measure and would divide by zero, so the object
  // stays unturned.
  if (lengths >= 1e-15f) {
    // Rounding can push the quotient just past 1, where acos gives NaN. A local position along x
    // and a direction along y give 90 degrees, whether y points up or down.
    float c = kiln::Mathf::Clamp(kiln::Vector2::Dot(from, direction) / lengths, -1.0f, 1.0f);
    angle = std::acos(c) * kiln::Mathf::Rad2Deg;
  }
  t->set_localEulerAngles({0, 0, angle});
}

}  // namespace Quorvik::Particles

KILN_REGISTER(Quorvik::Particles::ParticleWrapper)
