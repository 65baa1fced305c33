// ScriptedAnimationController: the component that gives a scene object its scripted
// animations. It holds slots, each pairing an event key with one animation. On wake every
// slot's animation is replaced by a private copy (the assets scenes share never change) and
// initialised. Events play the slot of their key. Once per frame the object's scene object
// calls Animate(): the playing slots advance, the frames of all slots in effect are summed into
// frameData(), the summed mask goes to the object's MaskedObject and the alpha to its sprite
// (or skeleton); the caller then applies position, rotation and scale to the transform.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "effects/animation_frame.h"
#include "effects/frame_prefetch.h"
#include "effects/frame_sum.h"
#include "effects/scripted_animation.h"
#include "engine/anim/skeleton.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "scene/animation_slots.h"

namespace Quorvik::ScriptedAnimations {

class ScriptedAnimationSlot {
 public:
  EventKey m_key = EventKey::NONE;
  std::shared_ptr<ScriptedAnimation> m_animation;

  ScriptedAnimationSlot() = default;
  ScriptedAnimationSlot(EventKey key, std::shared_ptr<ScriptedAnimation> animation)
      : m_key(key), m_animation(std::move(animation)) {}

  EventKey key() const { return m_key; }
  const std::shared_ptr<ScriptedAnimation>& animation() const { return m_animation; }
  void set_animation(std::shared_ptr<ScriptedAnimation> a) { m_animation = std::move(a); }
  bool isPlaying() const { return m_animation && m_animation->isPlaying(); }
  bool isPaused() const { return m_animation && m_animation->isPaused(); }
  // Resumes the animation whatever value is written.
  void set_isPlaying(bool) {
    if (m_animation) m_animation->Play();
  }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("m_key", &ScriptedAnimationSlot::m_key).add("m_animation", &ScriptedAnimationSlot::m_animation);
  }
};

class ScriptedAnimationController : public kiln::Behaviour, public Vellum::AnimationSlots {
  KILN_COMPONENT(ScriptedAnimationController, kiln::Behaviour)

 public:
  std::vector<ScriptedAnimationSlot> m_animationsSlots;

  std::vector<ScriptedAnimationSlot>& animationsSlots() { return m_animationsSlots; }
  void set_animationsSlots(std::vector<ScriptedAnimationSlot> slots) { m_animationsSlots = std::move(slots); }
  // This frame's composed frame (the sum of the slots' frames).
  const AnimationData& frameData() const;

  // Files the animation under its settings' slot key.
  void SetAnimation(std::shared_ptr<ScriptedAnimation> animation);
  // Stamps the key into the animation's settings; the first slot with the key takes it, or a
  // new slot is appended. Neither copied nor initialised here: that happens when it is played.
  void SetAnimation(EventKey key, std::shared_ptr<ScriptedAnimation> animation);
  ScriptedAnimationSlot* GetAnimationSlot(EventKey key);
  // Initialises and starts the slot's animation (END first stops START).
  void PlayAnimationSlot(EventKey key) override;
  void StopAnimationSlot(EventKey key) override;
  void PauseAnimationSlot(EventKey key) override;
  void ResumeAnimationSlot(EventKey key) override;
  void PreheatAnimationSlot(EventKey key);
  void RemoveAnimationSlot(EventKey key);
  // Some slot plays, and is not endless (repeat exactly 0) unless includeLooping.
  bool HasPlayingAnimations(bool includeLooping) const;
  bool HasPlayingSlot(EventKey key, bool includeLooping) const override;
  bool HasPlayingExcept(bool includeLooping, const std::vector<EventKey>& exceptions) override;
  int GetAnimationSlotCompletedPercentage(EventKey key) override;
  bool HasAnimationSlot(EventKey key) override { return GetAnimationSlot(key) != nullptr; }

  // The per-frame composition; allocates nothing. Returns the summed position, rotation and
  // scale for the caller to apply (alpha and mask are applied here).
  Vellum::AnimationDelta Animate() override;
  std::function<void(float)> FollowFill(Event key) override;
  // Adds one slot's frame into the composed frame (the sum of the current frame).
  void SetDataValues(const AnimationData& frame);

  // Scene-editor aid; no effect in play.
  void SetDirectionGizmo(kiln::Vector3 position) { m_directionGizmoLocation = position; m_showGizmos = true; }
  void ResetDirectionGizmo() { m_directionGizmoLocation = {}; }
  void HideGizmos() { m_showGizmos = false; }

  kiln::Renderer* mainRenderer() const { return m_mainRenderer.get(); }
  float startAlpha() const { return m_startAlpha; }

  void Awake() override;
  void SiblingDestroyed(kiln::Component* c) override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("m_animationsSlots", &ScriptedAnimationController::m_animationsSlots);
  }

 private:
  // What every frame reads, together: the sum, the sprite and its wake alpha.
  bool awake_ = false;
  bool m_hasSpriteRenderer = false;
  float m_startAlpha = 1;
  FrameSum m_sum;  // this frame's sum, spelt out by frameData()
  kiln::SpriteRenderer* m_spriteRenderer = nullptr;  // this object's; null once destroyed
  FrameLines m_lines;  // what the last frame read, asked for at the start of the next
  mutable AnimationData m_data;  // the last frameData()
  kiln::Ref<kiln::Renderer> m_mainRenderer;
  kiln::Ref<kiln::SkeletonAnimation> skeleton;
  kiln::Vector3 m_directionGizmoLocation;
  bool m_showGizmos = false;
};

}  // namespace Quorvik::ScriptedAnimations
