// Tweens: values moved over time with an ease curve, for code-driven motion (button pulses,
// fly-ins, fades). Every tween runs once per frame just before rendering (after LateUpdate).
//
//   Tween::Scale(transform, {1.2f, 1.2f, 1}, 0.3f).SetEase(Ease::OutBack);
//   Tween::LocalMove(transform, target, 1.0f).SetUpdate(true).OnComplete([] { ... });
//   Tween::ColorTo(spriteRenderer, Color::clear(), 0.5f);      // any component with `color`
//   Sequence s = Tween::NewSequence(gameObject);
//   s.Append(Tween::Scale(t, small, 0.075f)).Append(Tween::Scale(t, big, 0.15f))
//    .AppendInterval(0.5f).AppendCallback([] { ... }).SetUpdate(true);
//   Tween::DelayedCall(2.0f, [] { ... }, /*ignoreTimeScale=*/true, owner);
//
// Rules:
// - A tween takes its start value when it starts (after its delay), not when it is made, and
//   ends exactly on its end value.
// - A tween made during a frame does not advance in that frame; it counts from the next.
// - Scaled time by default; SetUpdate(true) runs it on unscaled time (keeps going at time
//   scale 0).
// - A tween has a target (the transform or component it moves, or the owner given to it): when
//   the target is destroyed the tween is killed at its next step, without its OnComplete.
// - Options are set right after making a tween. A tween appended to a sequence is run by the
//   sequence only (its own delay and loops still apply inside it; endless loops count once).
// - Handles are cheap copies; a handle of a finished or killed tween ignores every call.
#pragma once

#include <functional>
#include <memory>

#include "engine/anim/ease.h"
#include "engine/core/math.h"

namespace kiln {

class Object;
class Transform;
struct TweenCore;

enum class LoopType { Restart, Yoyo };

class Sequence;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // Options (chainable).
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: number of runs (1 = once); -1 runs without end. Yoyo runs every other loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: unscaled (real) time, independent of the time scale.
  Tween& SetUpdate(bool ignoreTimeScale);
  // Object whose destruction kills the tween (set by the makers below to what they move).
  Tween& SetTarget(Object* target);
  Tween& OnComplete(std::function<void()> fn);

  // Stops the tween where it is; with complete = true it first jumps to its end value and
  // calls OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end and completes.
  void Complete() { Kill(true); }
  // Not finished and not killed.
  bool active() const;
  // Seconds run so far (without the delay) and length of one run.
  float elapsed() const;
  float duration() const;
  bool valid() const { return core_ != nullptr; }
  const std::shared_ptr<TweenCore>& core() const { return core_; }

  // Makers. Each starts at once (a tween needs no Play call).
  static Tween LocalMove(Transform* t, Vector3 to, float duration);
  // World position.
  static Tween Move(Transform* t, Vector3 to, float duration);
  static Tween Scale(Transform* t, Vector3 to, float duration);  // local scale
  // Local rotation to the given Euler angles (degrees), the short way round.
  static Tween LocalRotate(Transform* t, Vector3 eulerTo, float duration);
  // A colour through a getter and a setter; `owner` is the target.
  static Tween ColorTo(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
  // The public `color` field of a component (SpriteRenderer, Image, Text ...).
  template <class C>
  static Tween ColorTo(C* component, Color to, float duration) {
    return ColorTo(
        component, [component] { return component->color; }, [component](Color c) { component->color = c; }, to,
        duration);
  }
  // Any float through a getter and a setter.
  static Tween FloatTo(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
  // Calls fn after `delay` seconds; killed with `owner` when one is given.
  static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false, Object* owner = nullptr);
  static Sequence NewSequence(Object* owner = nullptr);

  // Kills every running tween of `target` (the tweens that move it or that it owns); how many.
  static int KillAll(Object* target, bool complete = false);
  // Kills every tween (tests, shutdown).
  static void KillAll();
  // Running tweens (sequence members count with their sequence).
  static size_t Count();
  // Steps every running tween; called by the frame hook the first tween installs.
  static void UpdateAll(float scaledDelta, float unscaledDelta);

 protected:
  std::shared_ptr<TweenCore> core_;
};

// Tweens run one after another (Append), side by side (Join, Insert), with pauses and calls.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
  // Starts `t` when everything appended so far has ended.
  Sequence& Append(Tween t);
  // Starts `t` together with the last appended tween.
  Sequence& Join(Tween t);
  // Starts `t` at `atSeconds` into the sequence.
  Sequence& Insert(float atSeconds, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  // Chainable options with the sequence's own type.
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetUpdate(bool ignoreTimeScale) { Tween::SetUpdate(ignoreTimeScale); return *this; }
  Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
};

}  // namespace kiln
