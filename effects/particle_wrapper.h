// ParticleWrapper: adapts the designer settings of the scenes' particle effects to an engine
// particle system or an animator on the same object. The screen shake builds on it and gives
// `amount` and `speed` meanings of its own.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace Quorvik::Particles {

class ParticleWrapper : public kiln::Behaviour {
  KILN_COMPONENT(ParticleWrapper, kiln::Behaviour)

 public:
  static constexpr float SETTING_RATIO = 100;
  static constexpr float SCREEN_SPACE_RATIO = 10;

  int amount = 10;
  float speed = 100;
  float size = 100;
  bool randomColor = false;
  std::shared_ptr<kiln::Sprite> imageRes;
  kiln::Vector3 anchor;
  kiln::Vector2 bound;
  kiln::Vector2 direction;

  kiln::Ref<kiln::ParticleSystem> m_particleSystem;
  bool has_particleSystem = false;
  kiln::Ref<kiln::Animator> m_animator;
  bool has_animator = false;

  virtual void Play();
  virtual void Stop();
  // Copies the designer fields into the engine particle system.
  void ApplyData();

  void Awake() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("amount", &ParticleWrapper::amount)
        .add("speed", &ParticleWrapper::speed)
        .add("size", &ParticleWrapper::size)
        .add("randomColor", &ParticleWrapper::randomColor)
        .add("imageRes", &ParticleWrapper::imageRes)
        .add("anchor", &ParticleWrapper::anchor)
        .add("bound", &ParticleWrapper::bound)
        .add("direction", &ParticleWrapper::direction);
  }
};

}  // namespace Quorvik::Particles
