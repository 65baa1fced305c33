// AnimationSettings: what a designer (or the code that builds an animation) chose for one
// scripted animation: speed, strength, repetitions, delays, direction of play and three
// vectors. Setters mark the record modified, an aid of the scene editor.
#pragma once

#include <string>

#include "effects/event_key.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"

namespace Quorvik::ScriptedAnimations {

class AnimationSettings {
 public:
  // What a playing frame reads first, in 28 bytes (the slot stamp, the delay check, the kinds'
  // strength and vectors); what a playback reads at its start and cycle ends after it; the
  // names last.
  EventKey slot = EventKey::NONE;
  float m_amount = 50;
  float m_timeout = 0;
  kiln::Vector2 m_scale;
  kiln::Vector2 m_direction;
  float m_speed = 5;
  float m_repeat = 1;
  bool m_random_timeout = false;
  bool m_start_timeout = false;
  bool m_invert = false;
  bool m_invertTime = false;
  bool m_bounce = false;
  bool m_repeatInfinity = false;
  kiln::Vector2 m_anchor;
  bool modified = false;
  std::string m_keyword;
  std::string m_preset;

  AnimationSettings() = default;
  AnimationSettings(std::string keyword, std::string preset, float speed, float amount, float repeat, float timeout,
                    bool random_timeout, bool start_timeout, bool invert, bool invertTime, bool bounce,
                    bool repeatInfinity, kiln::Vector2 scale, kiln::Vector2 anchor, kiln::Vector2 direction);

  const std::string& keyword() const { return m_keyword; }
  void set_keyword(std::string v) { m_keyword = std::move(v); modified = true; }
  const std::string& preset() const { return m_preset; }
  void set_preset(std::string v) { m_preset = std::move(v); modified = true; }
  float speed() const { return m_speed; }
  void set_speed(float v) { m_speed = v; modified = true; }
  float amount() const { return m_amount; }
  void set_amount(float v) { m_amount = v; modified = true; }
  float repeat() const { return m_repeat; }
  void set_repeat(float v) { m_repeat = v; modified = true; }
  float timeout() const { return m_timeout; }
  void set_timeout(float v) { m_timeout = v; modified = true; }
  bool random_timeout() const { return m_random_timeout; }
  void set_random_timeout(bool v) { m_random_timeout = v; modified = true; }
  bool start_timeout() const { return m_start_timeout; }
  void set_start_timeout(bool v) { m_start_timeout = v; modified = true; }
  bool invert() const { return m_invert; }
  void set_invert(bool v) { m_invert = v; modified = true; }
  bool invertTime() const { return m_invertTime; }
  void set_invertTime(bool v) { m_invertTime = v; modified = true; }
  bool bounce() const { return m_bounce; }
  void set_bounce(bool v) { m_bounce = v; modified = true; }
  bool repeatInfinity() const { return m_repeatInfinity; }
  void set_repeatInfinity(bool v) { m_repeatInfinity = v; modified = true; }
  kiln::Vector2 scale() const { return m_scale; }
  void set_scale(kiln::Vector2 v) { m_scale = v; modified = true; }
  kiln::Vector2 anchor() const { return m_anchor; }
  void set_anchor(kiln::Vector2 v) { m_anchor = v; modified = true; }
  kiln::Vector2 direction() const { return m_direction; }
  void set_direction(kiln::Vector2 v) { m_direction = v; modified = true; }

  // Clears `modified`; the scene argument is not used.
  template <class Scene>
  void SetSaved(const Scene&) { modified = false; }
  void SetSaved() { modified = false; }

  // A new record with the fifteen values of this one; its slot is NONE, modified false.
  AnimationSettings Copy() const;

  // The stored asset holds the slot, the numbers, the flags, the vectors and `modified`; the
  // keyword and preset are set only by code.
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("slot", &AnimationSettings::slot)
        .add("m_speed", &AnimationSettings::m_speed)
        .add("m_amount", &AnimationSettings::m_amount)
        .add("m_repeat", &AnimationSettings::m_repeat)
        .add("m_timeout", &AnimationSettings::m_timeout)
        .add("m_random_timeout", &AnimationSettings::m_random_timeout)
        .add("m_start_timeout", &AnimationSettings::m_start_timeout)
        .add("m_invert", &AnimationSettings::m_invert)
        .add("m_invertTime", &AnimationSettings::m_invertTime)
        .add("m_bounce", &AnimationSettings::m_bounce)
        .add("m_repeatInfinity", &AnimationSettings::m_repeatInfinity)
        .add("m_scale", &AnimationSettings::m_scale)
        .add("m_anchor", &AnimationSettings::m_anchor)
        .add("m_direction", &AnimationSettings::m_direction)
        .add("modified", &AnimationSettings::modified);
  }
};

}  // namespace Quorvik::ScriptedAnimations
