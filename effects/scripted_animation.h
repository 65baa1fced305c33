// ScriptedAnimation: the base of the procedural animation kinds. It owns the playback rules:
// the cycles of a playback, the repeat count with an optional partial last cycle, the delays
// before cycles, bouncing, and the states stopped, playing, active, paused and finished. Each
// kind sets its frame values in PlayCurrentFrame and a few hooks; the base hooks do nothing.
//
// An animation is an asset: scenes may share one, so the animation controller works on a
// private copy per slot (Copy). In scene files an animation is written as an object
// {"kind": "fade", "m_settings": {...}, "m_debugActive": false, "m_mode": 0, "m_state": 0}
// ("class": "Animation_fade" is read as well), or as the path of a JSON file holding one.
#pragma once

#include <memory>
#include <string>

#include "effects/animation_frame.h"
#include "effects/animation_settings.h"
#include "effects/frame_sum.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/field_context.h"
#include "engine/data/json.h"
#include "engine/render/renderer.h"

namespace Quorvik::ScriptedAnimations {

class ScriptedAnimation {
 public:
  enum class PlaybackState { STOPPED = 0, PLAYING = 1, ACTIVE = 2, PAUSED = 3, FINISHED = 4 };

  ScriptedAnimation();
  virtual ~ScriptedAnimation() = default;
  ScriptedAnimation(const ScriptedAnimation&) = delete;
  ScriptedAnimation& operator=(const ScriptedAnimation&) = delete;

  static constexpr const char* StaticClassName() { return "ScriptedAnimation"; }
  // The kind's class name, "Animation_" + keyword; the base is "ScriptedAnimation".
  virtual const char* className() const { return StaticClassName(); }

  // Virtual operations, in the order of the kinds' overrides.
  virtual std::shared_ptr<ScriptedAnimation> Copy() const;
  virtual void StartPlayback(bool stayActive);
  virtual void Play() { m_state = PlaybackState::PLAYING; }
  virtual void Activate() { m_state = PlaybackState::ACTIVE; }
  virtual void Init(kiln::Transform* mainTransform, kiln::Renderer* mainRenderer);
  virtual void Preheat();
  virtual void SetInitValues() {}
  virtual void SetStartValues() {}
  virtual void SetCycleValues() {}
  virtual void SetCycleEndValues() {}
  virtual void SetEndValues() {}
  virtual void Animate(float deltaTime, bool force);
  // A playing frame (Animate(deltaTime, false)), its frame then added to the sum.
  virtual void AnimateInto(float deltaTime, FrameSum& sum);
  virtual void PlayCurrentFrame(float deltaTime) {}
  virtual void Stop();
  virtual void Pause() { m_state = PlaybackState::PAUSED; }

  // Settings shortcuts (writing marks the settings modified).
  float speed() const { return m_settings->speed(); }
  void set_speed(float v) { m_settings->set_speed(v); }
  float amount() const { return m_settings->amount(); }
  void set_amount(float v) { m_settings->set_amount(v); }
  float timeout() const { return m_settings->timeout(); }
  void set_timeout(float v) { m_settings->set_timeout(v); }
  float repeat() const { return m_settings->repeat(); }
  void set_repeat(float v) { m_settings->set_repeat(v); }
  kiln::Vector2 direction() const { return m_settings->direction(); }
  void set_direction(kiln::Vector2 v) { m_settings->set_direction(v); }
  kiln::Vector2 scale() const { return m_settings->scale(); }
  void set_scale(kiln::Vector2 v) { m_settings->set_scale(v); }
  kiln::Vector2 anchor() const { return m_settings->anchor(); }
  void set_anchor(kiln::Vector2 v) { m_settings->set_anchor(v); }
  bool inverted() const { return m_settings->invert(); }
  void set_inverted(bool v) { m_settings->set_invert(v); }
  bool bounce() const { return m_settings->bounce(); }
  void set_bounce(bool v) { m_settings->set_bounce(v); }
  bool randomize() const { return m_settings->random_timeout(); }
  void set_randomize(bool v) { m_settings->set_random_timeout(v); }
  bool startTimeout() const { return m_settings->start_timeout(); }
  void set_startTimeout(bool v) { m_settings->set_start_timeout(v); }
  EventKey slot() const { return m_settings->slot; }
  void set_slot(EventKey k) { m_settings->slot = k; m_settings->modified = true; }

  bool debugActive() const { return m_debugActive; }
  void set_debugActive(bool v) { m_debugActive = v; }
  const std::shared_ptr<AnimationSettings>& settings() const { return m_settings; }
  // Shares the record (code that builds a second animation from an existing record).
  void set_settings(std::shared_ptr<AnimationSettings> s);
  AnimationFrame& progress() { return m_progress; }
  const AnimationFrame& progress() const { return m_progress; }
  PlaybackState state() const { return m_state; }
  void set_state(PlaybackState s) { m_state = s; }
  bool isPlaying() const { return m_state == PlaybackState::PLAYING; }
  bool isPaused() const { return m_state == PlaybackState::PAUSED; }
  bool isFinished() const { return m_state == PlaybackState::FINISHED; }
  bool stayActive() const { return stay_active; }
  float speedModifier() const { return m_speedModifier; }
  AnimationFrame::Mode mode() const { return m_mode; }

  // Progress of the whole playback in percent (halves round to even).
  int completedPercentage() const;

  // A fresh progress frame in the animation's mode, the debug flag and the given settings.
  void CopyOver(std::shared_ptr<AnimationSettings> settings, bool debug);
  void SetMode(AnimationFrame::Mode mode);
  // In FOLLOW mode moves the target of the progress; otherwise logs a warning.
  void SetFollowValue(float value);
  // Ends the current cycle at the next check with no further cycle (an endless one goes on).
  void ForceFinish();
  void SetMainTransform(kiln::Transform* t) { m_mainTransform.reset(t); }
  void SetMainRenderer(kiln::Renderer* r) { m_mainRenderer.reset(r); }
  kiln::Transform* mainTransform() const { return m_mainTransform.get(); }
  kiln::Renderer* mainRenderer() const { return m_mainRenderer.get(); }

  // Scene-file form (see the top of this file).
  static std::shared_ptr<ScriptedAnimation> FromAssetJson(const kiln::Json& j, kiln::FieldContext& ctx);
  kiln::Json ToAssetJson() const;

 protected:
  // The time of this update that reaches the progress after the pending delay.
  float ApplyTimeoutFilter(float deltaTime) {
    if (m_settings->timeout() <= 0) return deltaTime;
    return SpendTimeout(deltaTime);
  }
  // A running cycle goes on (most frames); an ended one starts the next or ends the playback.
  void CheckProgress() {
    if (!FrameIsPlain()) CheckProgressFurther();
  }
  // A step of a timeline cycle (out or, bouncing, back) that ends inside the cycle, or an out
  // step of a bouncing cycle that reaches its end and turns back there, no delay pending and no
  // debug line due: the step, taken here, is then all that ApplyTimeoutFilter,
  // AnimationFrame::Update and CheckProgress would do. Any other frame is left untouched (false).
  [[gnu::always_inline]] bool StepsInsideCycle(float deltaTime) {
    AnimationFrame& p = m_progress;
    if (!(m_settings->timeout() <= 0) || p.m_animationMode != AnimationFrame::Mode::TIMELINE || m_debugActive)
      return false;
    const float step = p.Step(deltaTime);
    const float c = p.m_completed + (p.m_bouncing ? -step : step);
    if (c < p.limit && c > 0) {
      p.m_completed = c;
      return true;
    }
    if (p.m_bouncing || !p.bounce || !(c >= p.limit && p.limit > 0)) return false;
    p.m_completed = p.limit;
    p.m_bouncing = true;
    return true;
  }
  // The running cycle goes on and no debug line is due: nothing for CheckProgress to do.
  bool FrameIsPlain() const { return CycleRuns() && !m_debugActive; }
  bool CycleRuns() const {
    const AnimationFrame& p = m_progress;
    return (p.m_completed < p.limit && !p.m_bouncing) || (p.m_bouncing && p.m_completed > 0);
  }
  // What CheckProgress does beyond a plain frame: the debug line, or the end of the cycle.
  void CheckProgressFurther();
  float SpendTimeout(float deltaTime) {
    AnimationFrame& p = m_progress;
    if (deltaTime < p.timeout) {
      p.timeout -= deltaTime;
      return 0;
    }
    float rest = deltaTime - p.timeout;
    p.timeout = 0;
    return rest;
  }
  void EndCycle();
  void ResetProgress();
  void SetTimeout();
  void NewProgress();

  // Whether the kind's PlayCurrentFrame leaves the progress (completed, limit, bouncing) and the
  // debug flag as they are; a kind that does says so with its own constant.
  static constexpr bool kFrameLeavesProgress = false;

  // What a frame reads first, together; the transform and renderer after it.
  bool stay_active = false;
  bool m_debugActive = false;
  PlaybackState m_state = PlaybackState::STOPPED;
  std::shared_ptr<AnimationSettings> m_settings;
  AnimationFrame m_progress;  // held in place: a fresh progress overwrites it
  float m_speedModifier = 1;
  AnimationFrame::Mode m_mode = AnimationFrame::Mode::TIMELINE;
  kiln::Ref<kiln::Transform> m_mainTransform;
  kiln::Ref<kiln::Renderer> m_mainRenderer;
};

// The common part of every kind: its class name, a Copy that makes a new, stopped instance of
// the same class with a copy of the settings, and the frame step. The kinds are final, so the
// step calls the kind's frame directly (no second dispatch per frame; it may be inlined). On a
// plain frame the sum takes the values just computed, with nothing in between that could change
// them: it needs neither read them back nor test the flags the kind has just set. The sum is the
// controller's own, which no kind's frame reaches (hence __restrict: stores to it cannot change
// the frame); flatten puts the kind's frame and the sum into one body.
template <class Self>
class AnimationKind : public ScriptedAnimation {
 public:
  const char* className() const override { return Self::StaticClassName(); }
  void Animate(float deltaTime, bool force) override {
    PlayFrame(deltaTime);
    CheckProgress();
  }
  // Most playing frames are a step inside a running cycle; for a kind whose frame leaves the
  // progress alone the step is then all the bookkeeping there is. Other frames take the full
  // path, out of line, so that the common one needs no stack frame of its own.
  [[gnu::flatten]] void AnimateInto(float deltaTime, FrameSum& __restrict sum) override {
    if constexpr (Self::kFrameLeavesProgress) {
      if (StepsInsideCycle(deltaTime)) {
        static_cast<Self*>(this)->PlayCurrentFrame(deltaTime);
        sum.Add(m_progress);
        return;
      }
    }
    FullFrameInto(deltaTime, sum);
  }
  std::shared_ptr<ScriptedAnimation> Copy() const override {
    auto copy = std::make_shared<Self>();
    copy->set_settings(std::make_shared<AnimationSettings>(m_settings->Copy()));
    return copy;
  }

 private:
  [[gnu::noinline, gnu::flatten]] void FullFrameInto(float deltaTime, FrameSum& __restrict sum) {
    PlayFrame(deltaTime);
    if (!FrameIsPlain()) CheckProgressFurther();
    sum.Add(m_progress);
  }
  [[gnu::always_inline]] void PlayFrame(float deltaTime) {
    float t = ApplyTimeoutFilter(deltaTime);
    m_progress.Update(t);
    static_cast<Self*>(this)->PlayCurrentFrame(t);
  }
};

}  // namespace Quorvik::ScriptedAnimations

// Declares the kind's class name; put it first in the class body.
#define QUORVIK_ANIMATION_KIND(Self)                                \
 public:                                                             \
  static constexpr const char* StaticClassName() { return #Self; }  \
                                                                     \
 private:
