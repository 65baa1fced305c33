// Animator: the engine's minimal state animator. It holds named states, each with a length in
// seconds, a loop flag, the state it moves on to when it ends, optional sprite frames shown
// over its length on the object's sprite renderer, timed events sent to the object's
// components, and optional curves over state time (seconds) for the object's local position
// (x, y) and uniform local scale, so a state can slide or grow a popup in and out. A curve
// without keys leaves its value alone. One layer; states change at once (no blending).
//
// In scene files:
//   {"type": "Animator", "defaultState": "intro",
//    "states": [{"name": "intro", "length": 1.5, "next": "idle", "frames": ["art/owl1.png", ...],
//                "events": [{"time": 0.1, "message": "PlayIntroSound"}]},
//               {"name": "show", "length": 0.4, "positionY": [[0, -8], [0.4, 0]], "scale": [[0, 0.5], [0.4, 1]]},
//               {"name": "idle", "length": 1, "loop": true}]}
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/component.h"
#include "engine/data/field_io.h"
#include "engine/render/sprite.h"

namespace kiln {

// Components that want the timed events of an animator's states implement this.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& message) = 0;
};

struct AnimationEvent {
  float time = 0;  // seconds into the state
  std::string message;
  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("time", &AnimationEvent::time).add("message", &AnimationEvent::message);
  }
};

struct AnimatorState {
  std::string name;
  float length = 1;     // seconds; <= 0 ends at once
  bool loop = false;
  std::string next;     // the state that follows the end; empty: hold the last frame
  float speed = 1;
  std::vector<std::shared_ptr<Sprite>> frames;
  std::vector<AnimationEvent> events;
  AnimationCurve positionX, positionY, scale;  // over seconds of state time; no keys: not animated
  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("name", &AnimatorState::name)
        .add("length", &AnimatorState::length)
        .add("loop", &AnimatorState::loop)
        .add("next", &AnimatorState::next)
        .add("speed", &AnimatorState::speed)
        .add("frames", &AnimatorState::frames)
        .add("events", &AnimatorState::events)
        .add("positionX", &AnimatorState::positionX)
        .add("positionY", &AnimatorState::positionY)
        .add("scale", &AnimatorState::scale);
  }
};

struct AnimatorStateInfo {
  std::string name;
  float length = 0;
  float normalizedTime = 0;  // grows past 1 while a looping state repeats
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Behaviour {
  KILN_COMPONENT(Animator, Behaviour)

 public:
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  float speed = 1;
  bool unscaledTime = false;

  // Plays a state from normalizedTime (0..1); an unknown name logs a line and keeps the state.
  bool Play(const std::string& stateName, float normalizedTime = 0);
  bool HasState(const std::string& stateName) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentStateName() const { return current_; }
  // True once a state without a loop has reached its end and has no next state to go on to.
  bool currentStateEnded() const { return ended_; }
  // Called with a state's name when it reaches its end (before moving on).
  std::function<void(const std::string&)> onStateEnd;

  // Advances by dt seconds of state time (the per-frame update calls it with the frame time).
  void Advance(float dt);

  void Awake() override;
  void Update() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("states", &Animator::states)
        .add("defaultState", &Animator::defaultState)
        .add("speed", &Animator::speed)
        .add("unscaledTime", &Animator::unscaledTime);
  }

 private:
  const AnimatorState* Find(const std::string& n) const;
  void ShowFrame();
  void ApplyCurves();
  void Enter(const AnimatorState& s, float normalizedTime);

  std::string current_;
  float time_ = 0;  // seconds into the current state
  bool ended_ = false;
  int frame_ = -1;
};

}  // namespace kiln
