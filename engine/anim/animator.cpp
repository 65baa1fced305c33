/*
 * Steps a clock through named states and shows the result as sprite frames, local position and
 * scale. Awake picks the starting state, and Play or a state's end leads to Enter, which resets
 * the clock and shows the new state immediately. Advance moves the clock, sends the events it
 * crossed, handles the end of the state and then refreshes frame and curves. The current state is
 * kept by name and looked up again on each use.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/debug.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"

namespace kiln {

const AnimatorState* Animator::Find(const std::string& n) const {
  for (const AnimatorState& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

bool Animator::HasState(const std::string& stateName) const { return Find(stateName) != nullptr; }

void Animator::Awake() {
  // A state played before Awake is kept instead of being replaced by the default.
  if (!current_.empty()) return;
  const AnimatorState* s = defaultState.empty() ? (states.empty() ? nullptr : &states.front()) : Find(defaultState);
  if (!s && !defaultState.empty()) Debug::LogWarning("Animator: no state \"" + defaultState + "\" on " + name());
  if (s) Enter(*s, 0);
}

void Animator::Enter(const AnimatorState& s, float normalizedTime) {
  current_ = s.name;
  time_ = std::max(0.0f, normalizedTime) * std::max(0.0f, s.length);
  ended_ = false;
  // No frame has index -1, so ShowFrame assigns the sprite even if the new state starts at the
  // same index as the old one.
  frame_ = -1;
  ShowFrame();
  ApplyCurves();
}

void Animator::ApplyCurves() {
  const AnimatorState* s = Find(current_);
  if (!s || (s->positionX.length() == 0 && s->positionY.length() == 0 && s->scale.length() == 0)) return;
  float length = s->length > 0 ? s->length : 0;
  float t = s->loop && length > 0 ? std::fmod(time_, length) : std::min(time_, length);
  Transform* tr = transform();
  if (s->positionX.length() || s->positionY.length()) {
    // Starting from the present position leaves an axis without keys, and z, unchanged.
    Vector3 p = tr->localPosition();
    if (s->positionX.length()) p.x = s->positionX.Evaluate(t);
    if (s->positionY.length()) p.y = s->positionY.Evaluate(t);
    tr->set_localPosition(p);
  }
  if (s->scale.length()) {
    float k = s->scale.Evaluate(t);
    tr->set_localScale({k, k, tr->localScale().z});
  }
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
  const AnimatorState* s = Find(stateName);
  if (!s) {
    Debug::LogWarning("Animator.Play: no state \"" + stateName + "\" on " + name());
    return false;
  }
  Enter(*s, normalizedTime);
  return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  const AnimatorState* s = Find(current_);
  if (!s) return info;
  info.name = s->name;
  info.length = s->length;
  info.loop = s->loop;
  // A state without length reports 1, as if finished, which avoids a division by zero.
  info.normalizedTime = s->length > 0 ? time_ / s->length : 1.0f;
  return info;
}

void Animator::ShowFrame() {
  const AnimatorState* s = Find(current_);
  if (!s || s->frames.empty()) return;
  float length = s->length > 0 ? s->length : 1;
  float t = s->loop ? std::fmod(time_, length) : std::min(time_, length);
  int n = static_cast<int>(s->frames.size());
  // Four frames over 2 seconds at t = 1.1 give 1.1 / 2 * 4 = 2.2, so frame 2. At t equal to length
  // the result would be 4, hence the cap at n - 1.
  int f = std::min(n - 1, static_cast<int>(t / length * n));
  if (f == frame_) return;
  frame_ = f;
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->sprite = s->frames[f];
}

void Animator::Advance(float dt) {
  const AnimatorState* s = Find(current_);
  if (!s || ended_) return;
  float before = time_;
  time_ += dt * speed * s->speed;
  float length = std::max(0.0f, s->length);
  // Timed events crossed in this step (every lap of a looping state).
  if (!s->events.empty() && length > 0) {
    // Messages are collected before sending because a receiver may call Play, which changes the
    // time_ this walk reads.
    std::vector<std::string> messages;
    for (const AnimationEvent& e : s->events) {
      float lapBefore = s->loop ? std::floor(before / length) : 0;
      float lapAfter = s->loop ? std::floor(time_ / length) : 0;
      for (float lap = lapBefore; lap <= lapAfter; ++lap) {
        float at = lap * length + e.time;
        // The range includes before and excludes time_, so adjoining steps do not repeat an event.
        // In a loop of length 1, a step from 0.9 to 1.2 checks an event at 0.1 as 0.1 and 1.1, and
        // sends it for the second.
        if (at >= before && at < time_) messages.push_back(e.message);
        if (!s->loop) break;
      }
    }
    for (const std::string& m : messages)
      for (auto* r : GetComponents<IAnimationEventReceiver>()) r->OnAnimationEvent(m);
  }
  if (!s->loop && time_ >= length) {
    // The names are copied because the handler below may change the states that s points into.
    std::string ending = s->name;
    std::string next = s->next;
    if (onStateEnd) onStateEnd(ending);
    if (current_ != ending) return;  // the handler played another state
    if (!next.empty() && Find(next)) {
      // The next state starts at 0; time past the end of this one is not carried over.
      Enter(*Find(next), 0);
      return;
    }
    // The clock is pinned to the end so the last frame and curve values hold. ended_ then makes
    // Advance return early until Enter clears it.
    time_ = length;
    ended_ = true;
  }
  ShowFrame();
  ApplyCurves();
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace kiln

KILN_REGISTER(kiln::Animator)
