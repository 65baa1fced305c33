/*
 * Holds the frame's cycle share, its reset and its debug output.
 */
#include "effects/animation_frame.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/debug.h"

namespace Quorvik::ScriptedAnimations {

float AnimationFrame::cycleCompleted() const {
  if (!bounce) return m_completed;
  return m_bouncing ? 0.5f + (1 - m_completed) * 0.5f : m_completed * 0.5f;
}

void AnimationFrame::ResetProgress() {
  // A following frame keeps its progress, as Update moves on from there toward the target.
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

const char* ModeName(AnimationFrame::Mode mode) { return mode == AnimationFrame::Mode::FOLLOW ? "FOLLOW" : "TIMELINE"; }

}  // namespace Quorvik::ScriptedAnimations
