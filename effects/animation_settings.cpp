/*
 * Builds settings records from explicit values and duplicates them through the same constructor.
 */
#include "effects/animation_settings.h"

namespace Quorvik::ScriptedAnimations {

// Neighbouring parameters share types (four floats, six bools, three vectors), so swapped
// arguments still compile. The initialisers follow the order of the fields, not that of the
// parameters.
AnimationSettings::AnimationSettings(std::string keyword, std::string preset, float speed, float amount, float repeat,
                                     float timeout, bool random_timeout, bool start_timeout, bool invert,
                                     bool invertTime, bool bounce, bool repeatInfinity, kiln::Vector2 scale,
                                     kiln::Vector2 anchor, kiln::Vector2 direction)
    : m_amount(amount),
      m_timeout(timeout),
      m_scale(scale),
      m_direction(direction),
      m_speed(speed),
      m_repeat(repeat),
      m_random_timeout(random_timeout),
      m_start_timeout(start_timeout),
      m_invert(invert),
      m_invertTime(invertTime),
      m_bounce(bounce),
      m_repeatInfinity(repeatInfinity),
      m_anchor(anchor),
      m_keyword(std::move(keyword)),
      m_preset(std::move(preset)) {}

AnimationSettings AnimationSettings::Copy() const {
  // Arguments go in the constructor's parameter order. A new value field must be added both there
  // and here, or copies silently get its default.
  return AnimationSettings(m_keyword, m_preset, m_speed, m_amount, m_repeat, m_timeout, m_random_timeout,
                           m_start_timeout, m_invert, m_invertTime, m_bounce, m_repeatInfinity, m_scale, m_anchor,
                           m_direction);
}

}  // namespace Quorvik::ScriptedAnimations
