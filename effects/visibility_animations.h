// The animation kinds that change how a scene object looks rather than where it stands: blink,
// fade, fill a mask, hide or show the object with its children, puff like smoke, reveal
// through a mask, step a skeletal object through its animations, eyes that follow the pointer,
// and three kinds that draw nothing.
#pragma once

#include <memory>

#include "effects/masked_object.h"
#include "effects/movie_clip_imitator.h"
#include "effects/scripted_animation.h"
#include "engine/anim/skeleton.h"
#include "engine/render/sprite_renderer.h"

namespace Quorvik::ScriptedAnimations {

class Animation_blink final : public AnimationKind<Animation_blink> {
  QUORVIK_ANIMATION_KIND(Animation_blink)
 public:
  Animation_blink() { m_speedModifier = 0.5f; }
  void PlayCurrentFrame(float dt) override;
};

class Animation_fade final : public AnimationKind<Animation_fade> {
  QUORVIK_ANIMATION_KIND(Animation_fade)
 public:
  Animation_fade() { m_speedModifier = 1; }
  void SetInitValues() override { SetStartValues(); }
  void SetStartValues() override;
  void PlayCurrentFrame(float dt) override;
};

class Animation_fill final : public AnimationKind<Animation_fill> {
  QUORVIK_ANIMATION_KIND(Animation_fill)
 public:
  Animation_fill() { m_speedModifier = 6; }
  void SetInitValues() override;
  void PlayCurrentFrame(float dt) override;
  kiln::Ref<kiln::SpriteRenderer> m_spriteRenderer;
};

// Hides (or, inverted, shows) the object with its children, behaviours and mesh renderer.
class Animation_hide final : public AnimationKind<Animation_hide> {
  QUORVIK_ANIMATION_KIND(Animation_hide)
 public:
  Animation_hide() { m_speedModifier = 100; }
  void Preheat() override;
  void PlayCurrentFrame(float dt) override;
  void SetActive(bool active);
};

class Animation_smoke final : public AnimationKind<Animation_smoke> {
  QUORVIK_ANIMATION_KIND(Animation_smoke)
 public:
  Animation_smoke() { m_speedModifier = 2; }
  void PlayCurrentFrame(float dt) override;
};

class Animation_slide_masked final : public AnimationKind<Animation_slide_masked> {
  QUORVIK_ANIMATION_KIND(Animation_slide_masked)
 public:
  Animation_slide_masked() { m_speedModifier = 2; }
  void SetInitValues() override;
  void SetStartValues() override;
  void SetEndValues() override;
  void PlayCurrentFrame(float dt) override;
  kiln::Ref<MaskedObject> m_maskedObject;
  kiln::Ref<kiln::SpriteRenderer> m_spriteRenderer;
  std::shared_ptr<kiln::Material> startingMaterial;
};

// Steps a skeletal object (or a frame clip) one animation per play. Every playback draws
// exactly one frame and then finishes, so that whoever waits for the slot goes on.
class ChangeFrameBase : public ScriptedAnimation {
 public:
  static constexpr int START_FRAME = 1;
  ChangeFrameBase() { m_speedModifier = 1; }
  void Init(kiln::Transform* mainTransform, kiln::Renderer* mainRenderer) override;
  void Animate(float deltaTime, bool force) override;
  void SetInitValues() override;
  void PlayCurrentFrame(float dt) override;
  IMovieClipImitator* m_externalClip = nullptr;
  int m_totalFrames = 0;
  kiln::Ref<kiln::SkeletonAnimation> skeletonAnimation;
  int currentFrame = 1;

 protected:
  virtual bool loops() const = 0;
};

class Animation_change_frame : public ChangeFrameBase {
  QUORVIK_ANIMATION_KIND(Animation_change_frame)
 public:
  const char* className() const override { return StaticClassName(); }
  std::shared_ptr<ScriptedAnimation> Copy() const override;

 protected:
  bool loops() const override { return true; }
};

class Animation_change_frame_trophy : public ChangeFrameBase {
  QUORVIK_ANIMATION_KIND(Animation_change_frame_trophy)
 public:
  const char* className() const override { return StaticClassName(); }
  std::shared_ptr<ScriptedAnimation> Copy() const override;

 protected:
  bool loops() const override { return false; }
};

class Animation_random_frame final : public AnimationKind<Animation_random_frame> {
  QUORVIK_ANIMATION_KIND(Animation_random_frame)
 public:
  static constexpr int START_FRAME = 1;
  Animation_random_frame() { m_speedModifier = 1; }
  void SetInitValues() override;
  void PlayCurrentFrame(float dt) override;
  IMovieClipImitator* m_externalClip = nullptr;
  int m_totalFrames = 0;
};

// Eyes that look toward the pointer, covering speed percent of the way each frame.
class Animation_interact_eyes final : public AnimationKind<Animation_interact_eyes> {
  QUORVIK_ANIMATION_KIND(Animation_interact_eyes)
 public:
  Animation_interact_eyes() { m_speedModifier = 0.5f; }
  void SetInitValues() override;
  void PlayCurrentFrame(float dt) override;
  void TrySetTargetPosition();
  kiln::Vector3 m_startPosition, m_mousePosition, m_targetPosition;
  float m_amountDivided = 0;
};

// The three kinds that draw nothing; copies of "random_eyes" and "do_nothing" are plain base
// animations, which behave the same.
class Animation_random_eyes : public ScriptedAnimation {
  QUORVIK_ANIMATION_KIND(Animation_random_eyes)
 public:
  const char* className() const override { return StaticClassName(); }
};

class Animation_slide_out_to_top_click final : public AnimationKind<Animation_slide_out_to_top_click> {
  QUORVIK_ANIMATION_KIND(Animation_slide_out_to_top_click)
};

class Animation_do_nothing : public ScriptedAnimation {
  QUORVIK_ANIMATION_KIND(Animation_do_nothing)
 public:
  const char* className() const override { return StaticClassName(); }
  void PlayCurrentFrame(float) override {}
};

}  // namespace Quorvik::ScriptedAnimations
