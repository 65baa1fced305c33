// ParticleShakeScreen: jolts the scene up and down for 0.2 s (a runner hitting an obstacle, a
// wrong tap). Templates add it to their own object, set `amount` (largest step in hundredths
// of a unit) and `speed` (steps per 0.01 s) and call Play on each hit. It works after every
// update of the frame on the template's pieces (not its buttons), the moving images and the
// background "bg", and puts everything back where it stood when the shake ends.
#pragma once

#include <vector>

#include "effects/particle_wrapper.h"
#include "engine/core/game_object.h"

namespace Quorvik::Particles {

class ParticleShakeScreen : public ParticleWrapper {
  KILN_COMPONENT(ParticleShakeScreen, ParticleWrapper)

 public:
  static constexpr float EFFECT_TIME = 0.2f;
  static constexpr const char* DEFAULT_BACKGROUND_NAME = "bg";

  bool m_playing = false;
  bool m_hasObjects = false;
  bool m_hasBackground = false;
  float m_magnitude = 0;
  float m_timeLeftEffect = 0;
  float m_timeLeftShake = 0;
  kiln::Vector3 m_positionDelta;
  // What the steps of the running shake added up to; the end takes it back.
  kiln::Vector3 m_totalOffset;
  std::vector<kiln::Ref<kiln::GameObject>> m_objects;
  kiln::Ref<kiln::GameObject> m_background;
  std::vector<kiln::Ref<kiln::GameObject>> movingImages;
  bool horizontal = true;

  void Play() override;
  void Stop() override;
  void Start() override;
  void LateUpdate() override;
  bool playing() const { return m_playing; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("horizontal", &ParticleShakeScreen::horizontal);
  }

 private:
  bool BuildObjectList();
  void MoveObjects(kiln::Vector3 d);
  void Restore();
  // Where each listed object stood after the shake's last move; an object found elsewhere at
  // the end was put back by its own code and is not moved again.
  std::vector<kiln::Vector3> leftAt_;
  bool started_ = false;
};

}  // namespace Quorvik::Particles
