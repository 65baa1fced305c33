// The animation kinds that move, turn and scale a scene object. Each fixes its speed modifier
// (one forward run of a cycle lasts speedModifier / speed seconds) and computes its frame from
// the progress in PlayCurrentFrame. t is the progress as the kind sees it, c the raw one.
#pragma once

#include "effects/circle_path.h"
#include "effects/matrix3x3.h"
#include "effects/scripted_animation.h"

namespace Quorvik::ScriptedAnimations {

class Animation__pulsate final : public AnimationKind<Animation__pulsate> {
  QUORVIK_ANIMATION_KIND(Animation__pulsate)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation__pulsate() { m_speedModifier = 0.133333f; }
  void PlayCurrentFrame(float dt) override;
};

class Animation_bounce final : public AnimationKind<Animation_bounce> {
  QUORVIK_ANIMATION_KIND(Animation_bounce)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation_bounce() { m_speedModifier = 2; }
  void PlayCurrentFrame(float dt) override;
};

class Animation_jump final : public AnimationKind<Animation_jump> {
  QUORVIK_ANIMATION_KIND(Animation_jump)
 public:
  Animation_jump() { m_speedModifier = 2; }
  void PlayCurrentFrame(float dt) override;
};

class Animation_rotate final : public AnimationKind<Animation_rotate> {
  QUORVIK_ANIMATION_KIND(Animation_rotate)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation_rotate() { m_speedModifier = 2; }
  void PlayCurrentFrame(float dt) override;
  CirclePath m_circle;
};

class Animation_scale final : public AnimationKind<Animation_scale> {
  QUORVIK_ANIMATION_KIND(Animation_scale)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation_scale() { m_speedModifier = 0.4f; }
  void PlayCurrentFrame(float dt) override;
};

class Animation_swing final : public AnimationKind<Animation_swing> {
  QUORVIK_ANIMATION_KIND(Animation_swing)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation_swing() { m_speedModifier = 2; }
  void PlayCurrentFrame(float dt) override;
  CirclePath m_circle;
};

// Orbits the anchor (a point relative to where the object stood) by the swing angle.
class Animation_swing_around final : public AnimationKind<Animation_swing_around> {
  QUORVIK_ANIMATION_KIND(Animation_swing_around)
 public:
  Animation_swing_around() { m_speedModifier = 2; }
  void PlayCurrentFrame(float dt) override;
  CirclePath m_circle;  // the path with a direction
  static kiln::Vector3 PosFromPolar(float length, float angle);
  kiln::Vector2 m_startPos;
  // Whether m_startPos was taken (an object at the world origin has m_startPos (0, 0) too).
  bool m_startPosTaken = false;

 protected:
  void SetStartPos();
};

class Animation_swing_around_axis final : public AnimationKind<Animation_swing_around_axis> {
  QUORVIK_ANIMATION_KIND(Animation_swing_around_axis)
 public:
  Animation_swing_around_axis() { m_speedModifier = 2; }
  void PlayCurrentFrame(float dt) override;
  CirclePath m_circle;  // the path with a direction
  kiln::Vector2 m_startPos;
  bool m_startPosTaken = false;
  // The "not implemented" error is logged once per instance, not on every frame.
  bool m_reportedNotImplemented = false;

 protected:
  void SetStartPos();
};

class Animation_wave final : public AnimationKind<Animation_wave> {
  QUORVIK_ANIMATION_KIND(Animation_wave)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation_wave() { m_speedModifier = 6; }
  void PlayCurrentFrame(float dt) override;
};

class Animation_slideCycle final : public AnimationKind<Animation_slideCycle> {
  QUORVIK_ANIMATION_KIND(Animation_slideCycle)
 public:
  Animation_slideCycle() { m_speedModifier = 2; }
  void SetInitValues() override;
  void SetStartValues() override;
  void PlayCurrentFrame(float dt) override;
  float m_lastCompleted = 1;
};

class Animation_slide_curved final : public AnimationKind<Animation_slide_curved> {
  QUORVIK_ANIMATION_KIND(Animation_slide_curved)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation_slide_curved() { m_speedModifier = 6; }
  void PlayCurrentFrame(float dt) override;
  Matrix3x3 matrix;
};

class Animation_slide_float final : public AnimationKind<Animation_slide_float> {
  QUORVIK_ANIMATION_KIND(Animation_slide_float)
 public:
  Animation_slide_float() { m_speedModifier = 6; }
  void SetStartValues() override;
  void PlayCurrentFrame(float dt) override;
  kiln::Vector2 m_bouncePosition;
};

class Animation_slide_scene final : public AnimationKind<Animation_slide_scene> {
  QUORVIK_ANIMATION_KIND(Animation_slide_scene)
 public:
  Animation_slide_scene() { m_speedModifier = 6; }
  void PlayCurrentFrame(float dt) override;
  Matrix3x3 matrix;
};

class Animation_slide_wavy final : public AnimationKind<Animation_slide_wavy> {
  QUORVIK_ANIMATION_KIND(Animation_slide_wavy)
 public:
  static constexpr bool kFrameLeavesProgress = true;
  Animation_slide_wavy() { m_speedModifier = 10; }
  void PlayCurrentFrame(float dt) override;
  Matrix3x3 matrix;
};

// Roams in hops around the point given by the direction.
class Animation_random_fly final : public AnimationKind<Animation_random_fly> {
  QUORVIK_ANIMATION_KIND(Animation_random_fly)
 public:
  Animation_random_fly() { m_speedModifier = 1; }
  void SetStartValues() override;
  void SetCycleValues() override;
  void PlayCurrentFrame(float dt) override;
  kiln::Vector2 m_lastDirection, m_newDirection, m_bounds;
  float m_newAngle = 0, m_oldAngle = 0, m_deltaAngle = 0;
  float m_speedRatio = 1, m_maxDistance = 0;

 private:
  void ComputeBounds();
};

}  // namespace Quorvik::ScriptedAnimations
