/*
 * Holds an object's animations in keyed slots and blends their frames into one. Awake chooses the
 * renderer, then copies and initialises the animations; the calls that play, stop, pause or resume
 * look one up by key and pass the request on, doing nothing when there is none. Each Animate call
 * clears m_sum, lets the slots in effect add to it, and hands mask and alpha to the object's
 * components. frameData reads the same m_sum, so it shows the last composed frame until the next
 * Animate.
 */
#include "effects/scripted_animation_controller.h"

#include <algorithm>
#include <memory>

#include "effects/masked_object.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine/time.h"

namespace Quorvik::ScriptedAnimations {

void ScriptedAnimationController::Awake() {
  m_sum = FrameSum();
  auto* sprite = GetComponent<kiln::SpriteRenderer>();
  m_spriteRenderer = sprite;
  // Stays true after SiblingDestroyed clears the pointer, so an object that woke with a sprite
  // does not fall through to the skeleton branch in Animate.
  m_hasSpriteRenderer = sprite != nullptr;
  m_lines = FrameLines();
  if (sprite) {
    m_lines.sprite = sprite;
    m_lines.spriteColor = &sprite->color;
    // Taken once at wake, because Animate overwrites the sprite's alpha with this value times the
    // summed alpha: 0.8 at wake and a sum of 0.5 show 0.4. Starting from the current alpha instead
    // would fade it further each frame.
    m_startAlpha = sprite->color.a;
    m_mainRenderer.reset(sprite);
  } else if (auto* mesh = GetComponent<kiln::MeshRenderer>()) {
    m_mainRenderer.reset(mesh);
  } else {
    m_mainRenderer.reset(GetComponent<kiln::Renderer>());
  }
  // Private copies, so that the animation assets scenes share are never changed.
  for (ScriptedAnimationSlot& slot : m_animationsSlots)
    slot = ScriptedAnimationSlot(slot.key(), slot.animation() ? slot.animation()->Copy() : nullptr);
  for (ScriptedAnimationSlot& slot : m_animationsSlots) {
    if (!slot.animation()) continue;
    slot.animation()->Init(transform(), m_mainRenderer.get());
    if (slot.key() == EventKey::END) {
      // An end animation sits paused at its starting frame until END is played.
      slot.animation()->Animate(0, false);
      slot.animation()->Pause();
    }
  }
  if (auto* sk = GetComponent<kiln::SkeletonAnimation>()) {
    sk->Initialize(true);
    skeleton.reset(sk);
  }
  awake_ = true;
}

void ScriptedAnimationController::SetAnimation(std::shared_ptr<ScriptedAnimation> animation) {
  if (!animation) return;
  // Read before the move below: the order in which arguments are initialised is unspecified, so
  // reading it within the call could touch an emptied pointer.
  EventKey key = animation->slot();
  SetAnimation(key, std::move(animation));
}

void ScriptedAnimationController::SetAnimation(EventKey key, std::shared_ptr<ScriptedAnimation> animation) {
  if (!animation) return;
  animation->settings()->slot = key;
  if (ScriptedAnimationSlot* slot = GetAnimationSlot(key)) {
    slot->set_animation(std::move(animation));
    return;
  }
  // Growing the vector can move its slots, so a pointer from GetAnimationSlot must not be kept
  // across this call.
  m_animationsSlots.emplace_back(key, std::move(animation));
}

// The first slot with the key wins; a later duplicate is out of reach of the calls by key, though
// Animate still runs it.
ScriptedAnimationSlot* ScriptedAnimationController::GetAnimationSlot(EventKey key) {
  for (ScriptedAnimationSlot& slot : m_animationsSlots)
    if (slot.key() == key) return &slot;
  return nullptr;
}

void ScriptedAnimationController::PlayAnimationSlot(EventKey key) {
  ScriptedAnimationSlot* slot = GetAnimationSlot(key);
  if (!slot || !slot->animation()) return;
  // Reached only when END has an animation; without one, START keeps running.
  if (key == EventKey::END) StopAnimationSlot(EventKey::START);
  std::shared_ptr<ScriptedAnimation> a = slot->animation();  // kept alive while it runs
  // SetAnimation files animations without initialising them, so each play binds the object's
  // transform and renderer first.
  a->Init(transform(), m_mainRenderer.get());
  a->StartPlayback(true);
}

void ScriptedAnimationController::StopAnimationSlot(EventKey key) {
  if (ScriptedAnimationSlot* slot = GetAnimationSlot(key))
    if (auto a = slot->animation()) a->Stop();
}

void ScriptedAnimationController::PauseAnimationSlot(EventKey key) {
  if (ScriptedAnimationSlot* slot = GetAnimationSlot(key))
    if (auto a = slot->animation()) a->Pause();
}

void ScriptedAnimationController::ResumeAnimationSlot(EventKey key) {
  if (ScriptedAnimationSlot* slot = GetAnimationSlot(key))
    if (auto a = slot->animation()) a->Play();
}

void ScriptedAnimationController::PreheatAnimationSlot(EventKey key) {
  if (ScriptedAnimationSlot* slot = GetAnimationSlot(key))
    if (auto a = slot->animation()) {
      a->Init(transform(), m_mainRenderer.get());
      a->Preheat();
    }
}

void ScriptedAnimationController::RemoveAnimationSlot(EventKey key) {
  // Only the first match goes; the slots after it shift down, which invalidates pointers to them.
  auto it = std::find_if(m_animationsSlots.begin(), m_animationsSlots.end(),
                         [key](const ScriptedAnimationSlot& s) { return s.key() == key; });
  if (it != m_animationsSlots.end()) m_animationsSlots.erase(it);
}

namespace {
// A repeat of 0 marks an endless animation: playing with repeat 3 counts either way, playing with
// repeat 0 only when includeLooping is set.
bool Counts(const ScriptedAnimationSlot& slot, bool includeLooping) {
  return slot.animation() && slot.animation()->isPlaying() && (slot.animation()->repeat() != 0 || includeLooping);
}
}  // namespace

bool ScriptedAnimationController::HasPlayingAnimations(bool includeLooping) const {
  for (const ScriptedAnimationSlot& slot : m_animationsSlots)
    if (Counts(slot, includeLooping)) return true;
  return false;
}

bool ScriptedAnimationController::HasPlayingSlot(EventKey key, bool includeLooping) const {
  for (const ScriptedAnimationSlot& slot : m_animationsSlots)
    if (slot.key() == key) return Counts(slot, includeLooping);
  return false;
}

bool ScriptedAnimationController::HasPlayingExcept(bool includeLooping, const std::vector<EventKey>& exceptions) {
  for (const ScriptedAnimationSlot& slot : m_animationsSlots) {
    if (std::find(exceptions.begin(), exceptions.end(), slot.key()) != exceptions.end()) continue;
    if (Counts(slot, includeLooping)) return true;
  }
  return false;
}

int ScriptedAnimationController::GetAnimationSlotCompletedPercentage(EventKey key) {
  ScriptedAnimationSlot* slot = GetAnimationSlot(key);
  return slot && slot->animation() ? slot->animation()->completedPercentage() : 0;
}

void ScriptedAnimationController::SiblingDestroyed(kiln::Component* c) {
  if (c == m_spriteRenderer) m_spriteRenderer = nullptr;
}

Vellum::AnimationDelta ScriptedAnimationController::Animate() {
  using S = ScriptedAnimation::PlaybackState;
  m_lines.Prefetch();  // before anything of the slots is read
  // Summed in place (a copy of a local sum costs a stall on reading it back). The sum and the
  // clock are taken afresh for each slot: fewer values for the loop to keep across its calls.
  FrameSum& sum = m_sum;
  sum = FrameSum();
  // By index, against the end as it is after each frame: a kind's frame may reach code that adds
  // slots.
  for (size_t i = 0; m_animationsSlots.begin() + i < m_animationsSlots.end(); ++i) {
    // Key and pointer are copied out, because a frame that adds slots can move the vector's
    // storage and leave a reference to this slot dangling.
    const EventKey key = m_animationsSlots[i].m_key;
    ScriptedAnimation* a = m_animationsSlots[i].m_animation.get();
    if (key == EventKey::NONE || !a) continue;
    m_lines.Note(i, a, a->settings().get());
    S state = a->state();
    if (state == S::PLAYING) {
      // The settings learn the slot they play in (written only when it differs).
      if (AnimationSettings* s = a->settings().get(); s->slot != key) s->slot = key;
      a->AnimateInto(kiln::Time::deltaTime(), m_sum);
    } else if (state == S::PAUSED || (state == S::FINISHED && a->stayActive())) {
      // Held frames are added without advancing; a stopped animation that is not inverted adds
      // nothing.
      sum.Add(a->progress());
    } else if (a->inverted()) {
      // An idle animation that runs backwards shows its starting frame.
      a->Preheat();
      sum.Add(a->progress());
    }
  }
  if (sum.maskSet)
    if (auto* masked = GetComponent<MaskedObject>()) masked->SetRect(sum.mask);
  if (m_hasSpriteRenderer) {
    if (kiln::SpriteRenderer* sr = m_spriteRenderer) sr->color.a = m_startAlpha * sum.alpha;
  } else if (kiln::SkeletonAnimation* sk = skeleton.get()) {
    if (sk->skeleton()) sk->skeleton()->set_a(sum.alpha);
  }
  return sum.Delta();
}

const AnimationData& ScriptedAnimationController::frameData() const {
  // Each call rewrites the same m_data, so the contents behind an earlier returned reference
  // change too.
  m_sum.WriteTo(m_data);
  return m_data;
}

// Lasts until the next Animate, which starts from an empty sum.
void ScriptedAnimationController::SetDataValues(const AnimationData& frame) { m_sum.Add(frame); }

}  // namespace Quorvik::ScriptedAnimations

KILN_REGISTER(Quorvik::ScriptedAnimations::ScriptedAnimationController)
