#include "effects/animation_frame.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/debug.h"

namespace Quorvik::ScriptedAnimations {

void AnimationData::Reset() {
  m_propertiesAffected.fill(false);
  m_alpha = 1;
  m_rotation = 0;
  m_frame = 0;
  m_position = {};
  m_scale = {};
  m_mask = 0;
}

float AnimationFrame::cycleCompleted() const {
  if (!bounce) return m_completed;
  return m_bouncing ? 0.5f + (1 - m_completed) * 0.5f : m_completed * 0.5f;
}

void AnimationFrame::ResetProgress() {
  if (m_animationMode != Mode::TIMELINE) return;
  m_bouncing = false;
  m_completed = 0;
}

void AnimationFrame::Print() const {
  char line[160];
  std::snprintf(line, sizeof line, "AnimationFrame - completed:%g, limit:%g, bouncing:%s", m_completed, limit,
                m_bouncing ? "True" : "False");
  kiln::Debug::Log(line);
}

void AnimationFrame::Update(float deltaTime) {
  // A frame that no Init has set up (speed modifier 0) does not advance.
  float step = speedModifier != 0 ? speed / speedModifier * deltaTime : 0.0f;
  bool down = false;
  if (m_animationMode == Mode::TIMELINE) {
    m_completed += m_bouncing ? -step : step;
  } else {
    if (m_completed == follow_to) return;
    if (m_completed < follow_to) {
      m_completed = std::min(m_completed + step, follow_to);
    } else {
      // Moving down toward the target: it is reached step by step, not clipped to the limit
      // (which equals the target) at once.
      m_completed = std::max(m_completed - step, follow_to);
      down = true;
    }
    if (m_completed < 0) m_completed = 0;
  }
  if (m_completed >= limit && !down) {
    m_completed = limit;
    if (bounce && !m_bouncing) m_bouncing = true;
  } else if (m_completed <= 0) {
    m_completed = 0;
  }
}

const char* ModeName(AnimationFrame::Mode mode) { return mode == AnimationFrame::Mode::FOLLOW ? "FOLLOW" : "TIMELINE"; }

}  // namespace Quorvik::ScriptedAnimations
