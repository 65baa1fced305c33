// AnimationData: one frame's visual deltas of a scene object (alpha factor, rotation, position,
// scale as a fraction of the base scale, frame number, mask fill), each with a flag that says
// whether the frame touches it. AnimationFrame adds the progress of an animation: how far the
// current cycle has run, the cycles and delay still to come, the bounce state and the mode.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/core/math.h"

namespace Quorvik::ScriptedAnimations {

class AnimationData {
 public:
  enum class Property { ALPHA = 0, ROTATION = 1, POSITION = 2, SCALE = 3, FRAME = 4, MASK = 5 };

  AnimationData() { AnimationData::Reset(); }
  virtual ~AnimationData() = default;

  float m_alpha = 1;
  float m_rotation = 0;
  int m_frame = 0;
  kiln::Vector3 m_position;
  kiln::Vector3 m_scale;
  float m_mask = 0;
  std::array<bool, 6> m_propertiesAffected{};

  float alpha() const { return m_alpha; }
  void set_alpha(float v) { m_alpha = v; Flag(Property::ALPHA); }
  float rotation() const { return m_rotation; }
  void set_rotation(float v) { m_rotation = v; Flag(Property::ROTATION); }
  kiln::Vector3 position() const { return m_position; }
  void set_position(kiln::Vector3 v) { m_position = v; Flag(Property::POSITION); }
  kiln::Vector3 scale() const { return m_scale; }
  void set_scale(kiln::Vector3 v) { m_scale = v; Flag(Property::SCALE); }
  int frame() const { return m_frame; }
  void set_frame(int v) { m_frame = v; Flag(Property::FRAME); }
  float mask() const { return m_mask; }
  void set_mask(float v) { m_mask = v; Flag(Property::MASK); }

  // Clears every flag; alpha 1, everything else 0.
  virtual void Reset() {
    m_propertiesAffected.fill(false);
    m_alpha = 1;
    m_rotation = 0;
    m_frame = 0;
    m_position = {};
    m_scale = {};
    m_mask = 0;
  }
  bool PropertyIsAffected(Property p) const { return m_propertiesAffected[static_cast<int>(p)]; }

 private:
  void Flag(Property p) { m_propertiesAffected[static_cast<int>(p)] = true; }
};

class AnimationFrame : public AnimationData {
 public:
  enum class Mode { TIMELINE = 0, FOLLOW = 1 };

  // What a playing frame reads first, together; the cycles, delay and follow target after it.
  float m_completed = 0;
  float limit = 1;
  float speed = 0;
  float speedModifier = 0;

 private:
  // The pair the kept quotient of Step belongs to; it starts as that of speed 0 and modifier 1.
  uint64_t ratePair_ = std::bit_cast<uint64_t>(std::array<float, 2>{0.0f, 1.0f});
  float rate_ = 0;

 public:
  bool bounce = false;
  bool inverted = false;
  bool m_bouncing = false;

 private:
  bool debug_ = false;

 public:
  Mode m_animationMode = Mode::TIMELINE;
  float repeat = 0;
  float timeout = 0;
  float follow_to = 0;

  AnimationFrame() = default;
  explicit AnimationFrame(Mode mode) : m_animationMode(mode) {}

  // The progress as the animation sees it.
  float real() const { return inverted ? 1 - m_completed : m_completed; }
  // The cycle's share run so far, 0..1 also for a bouncing cycle (out, then back).
  float cycleCompleted() const;
  bool bouncingBack() const { return m_bouncing; }
  float completed() const { return m_completed; }
  void set_completed(float v) { m_completed = v; }
  Mode mode() const { return m_animationMode; }

  void AnimateTo(float point) { follow_to = point; limit = point; m_animationMode = Mode::FOLLOW; }
  void ResetBouncing() { m_bouncing = false; }
  void SetMode(Mode mode) { m_animationMode = mode; }
  void SetDebug(bool active) { debug_ = active; }
  void ResetProgress();
  void Print() const;
  // Advances the progress only; whether the cycle ended is decided by the animation.
  [[gnu::always_inline]] void Update(float deltaTime);
  // How far the progress moves in deltaTime: speed / speedModifier * deltaTime, the quotient
  // kept while both stay bit for bit the same (a division is slow). A frame that no Init has set
  // up (speed modifier 0) does not move.
  [[gnu::always_inline]] float Step(float deltaTime) {
    const uint64_t pair = std::bit_cast<uint64_t>(std::array<float, 2>{speed, speedModifier});
    if (pair != ratePair_) [[unlikely]] {
      if (speedModifier == 0) return 0.0f;
      rate_ = speed / speedModifier;
      ratePair_ = pair;
    }
    return rate_ * deltaTime;
  }
};

const char* ModeName(AnimationFrame::Mode mode);

inline void AnimationFrame::Update(float deltaTime) {
  float step = Step(deltaTime);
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

}  // namespace Quorvik::ScriptedAnimations
