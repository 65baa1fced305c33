/*
 * Drives an animation through its cycles: Init loads the settings into the progress frame,
 * StartPlayback sets up the first cycle, and Animate spends the pending delay, advances the
 * progress, draws the frame and checks for the cycle's end. EndCycle then takes the next cycle
 * from the repeat count or ends the playback. Init must come before StartPlayback, which counts
 * down the repeat value Init loads.
 */
#include "effects/scripted_animation.h"

#include <cmath>

#include "effects/animation_kinds.h"
#include "effects/effects_random.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/files.h"

namespace Quorvik::ScriptedAnimations {

ScriptedAnimation::ScriptedAnimation() : m_settings(std::make_shared<AnimationSettings>()) {}

std::shared_ptr<ScriptedAnimation> ScriptedAnimation::Copy() const {
  auto copy = std::make_shared<ScriptedAnimation>();
  copy->CopyOver(std::make_shared<AnimationSettings>(m_settings->Copy()), m_debugActive);
  return copy;
}

// A null record becomes a default one, so m_settings stays non-null for the methods that read it
// unchecked.
void ScriptedAnimation::set_settings(std::shared_ptr<AnimationSettings> s) {
  m_settings = s ? std::move(s) : std::make_shared<AnimationSettings>();
}

void ScriptedAnimation::NewProgress() {
  m_progress = AnimationFrame(m_mode);
  m_progress.speed = m_settings->speed();
  m_progress.speedModifier = m_speedModifier;
  m_progress.timeout = m_settings->timeout();
  m_progress.repeat = m_settings->repeat();
  m_progress.inverted = m_settings->invert();
  m_progress.bounce = m_settings->bounce();
  m_progress.SetDebug(m_debugActive);
}

void ScriptedAnimation::Init(kiln::Transform* mainTransform, kiln::Renderer* mainRenderer) {
  if (!m_settings) m_settings = std::make_shared<AnimationSettings>();
  // Comes before StartPlayback, which takes one off the repeat count loaded here.
  NewProgress();
  m_mainTransform.reset(mainTransform);
  m_mainRenderer.reset(mainRenderer);
  // Initialising a playing animation restarts it.
  if (m_state == PlaybackState::PLAYING) StartPlayback(true);
  SetInitValues();
}

void ScriptedAnimation::StartPlayback(bool stayActive) {
  Stop();
  stay_active = stayActive;
  AnimationFrame& p = m_progress;
  float r = m_settings->repeat();
  // The first cycle is taken off the count at once: a repeat of 2.5 leaves 1.5 here, then EndCycle
  // plays one more whole cycle (0.5 left) and a last one up to 0.5.
  if (r >= 1 || r <= 0) {
    p.limit = 1;
    p.repeat -= 1;
  } else {
    // A repeat below one plays a single partial cycle.
    p.limit = r;
    p.repeat = 0;
  }
  p.m_completed = 0;
  // Overwrites the delay NewProgress loaded: without start_timeout the first cycle begins at once.
  // A first delay is the full timeout, never a random one.
  p.timeout = m_settings->start_timeout() ? m_settings->timeout() : 0;
  p.speed = m_settings->speed();
  p.bounce = m_settings->bounce();
  p.ResetBouncing();
  SetStartValues();
  Play();
  // Zero time draws the first frame now, not at the next update.
  Animate(0, true);
}

void ScriptedAnimation::Stop() {
  m_state = PlaybackState::STOPPED;
  SetEndValues();
}

void ScriptedAnimation::Preheat() {
  m_progress.inverted = m_settings->invert();
  m_progress.bounce = m_settings->bounce();
  SetStartValues();
  Animate(0, true);
}

// The frame is drawn before the check, so a cycle's last frame is applied before EndCycle resets
// the progress. Time spent on a delay reaches neither the progress nor the frame.
void ScriptedAnimation::Animate(float deltaTime, bool force) {
  float t = ApplyTimeoutFilter(deltaTime);
  m_progress.Update(t);
  PlayCurrentFrame(t);
  CheckProgress();
}

void ScriptedAnimation::AnimateInto(float deltaTime, FrameSum& sum) {
  Animate(deltaTime, false);
  sum.Add(m_progress);
}

void ScriptedAnimation::CheckProgressFurther() {
  if (CycleRuns()) {
    if (m_debugActive) m_progress.Print();
    return;
  }
  EndCycle();
}

void ScriptedAnimation::EndCycle() {
  AnimationFrame& p = m_progress;
  if (m_settings->repeat() <= 0) {
    // Endless: every cycle is a whole one.
    p.limit = 1;
    // If the setting turns positive later, this 1 gives one more whole cycle after the running
    // one.
    p.repeat = 1;
  } else {
    float rest = p.repeat;
    if (rest >= p.limit) {
      p.repeat = rest - p.limit;
    } else if (rest > 0) {
      p.limit = rest;
      p.repeat = 0;
    } else {
      if (stay_active) {
        m_state = PlaybackState::FINISHED;
        SetEndValues();
      } else {
        // The base Stop runs SetEndValues again, so overrides must bear two calls in a row.
        SetEndValues();
        Stop();
      }
      return;
    }
  }
  ResetProgress();
  SetTimeout();
}

void ScriptedAnimation::ResetProgress() {
  m_progress.ResetProgress();
  SetCycleEndValues();
}

void ScriptedAnimation::SetTimeout() {
  // A cycle that ends in another state gets no new delay and no SetCycleValues.
  if (m_state != PlaybackState::PLAYING) return;
  float timeout = m_settings->timeout();
  if (timeout > 0) m_progress.timeout = m_settings->random_timeout() ? EffectsRandom::Range(0.0f, timeout) : timeout;
  SetCycleValues();
}

int ScriptedAnimation::completedPercentage() const {
  float r = m_settings->repeat();
  float c = m_progress.cycleCompleted();
  // With a repeat of 2 and the second cycle half done, the count left is 0: (0.5 + 2 - 0 - 1) / 2
  // = 0.75, so 75. A repeat of 0 reports the current cycle alone.
  if (r != 0) c = (c + r - m_progress.repeat - 1) / r;
  return kiln::Mathf::RoundToInt(c * 100);
}

void ScriptedAnimation::CopyOver(std::shared_ptr<AnimationSettings> settings, bool debug) {
  // The new frame takes only the mode; speed, repeat and the other settings reach it through
  // NewProgress in Init.
  m_progress = AnimationFrame(m_mode);
  m_debugActive = debug;
  set_settings(std::move(settings));
}

void ScriptedAnimation::SetMode(AnimationFrame::Mode mode) {
  m_mode = mode;
  m_progress.SetMode(mode);
}

void ScriptedAnimation::SetFollowValue(float value) {
  if (m_mode == AnimationFrame::Mode::FOLLOW) {
    m_progress.AnimateTo(value);
    return;
  }
  kiln::Debug::LogWarning(std::string("ScriptedAnimation.SetFollowValue: unable to set follow value for animation in <") +
                          ModeName(m_mode) + "> mode.");
}

void ScriptedAnimation::ForceFinish() {
  m_progress.m_completed = 1;
  m_progress.repeat = 0;
}

std::shared_ptr<ScriptedAnimation> ScriptedAnimation::FromAssetJson(const kiln::Json& j, kiln::FieldContext& ctx) {
  if (j.is_string()) {
    // A shared animation asset in a file of its own.
    std::string path = j.get<std::string>();
    std::string full = path.empty() || path[0] == '/' ? path : kiln::JoinPath(kiln::Application::dataPath(), path);
    std::string text;
    if (!kiln::ReadFile(full, text)) {
      ctx.Warn("animation file not found: " + path);
      return nullptr;
    }
    kiln::Json parsed = kiln::Json::parse(text, nullptr, false);
    // Only an object is accepted, so a file cannot name another file and the call below recurses
    // just once.
    if (parsed.is_discarded() || !parsed.is_object()) {
      ctx.Warn("animation file is not a JSON object: " + path);
      return nullptr;
    }
    return FromAssetJson(parsed, ctx);
  }
  if (!j.is_object()) {
    ctx.Warn("expected an animation object, got " + std::string(j.type_name()));
    return nullptr;
  }
  std::shared_ptr<ScriptedAnimation> a;
  if (auto it = j.find("kind"); it != j.end() && it->is_string()) {
    a = AnimationKinds::Create(it->get<std::string>());
    if (!a) ctx.Warn("unknown animation kind \"" + it->get<std::string>() + "\"");
  } else if (auto c = j.find("class"); c != j.end() && c->is_string()) {
    a = AnimationKinds::CreateByClassName(c->get<std::string>());
    if (!a) ctx.Warn("unknown animation class \"" + c->get<std::string>() + "\"");
  } else {
    ctx.Warn("animation without \"kind\"");
  }
  if (!a) return nullptr;
  if (auto it = j.find("m_settings"); it != j.end()) {
    kiln::FieldScope scope(ctx, "m_settings");
    kiln::FieldIO<AnimationSettings>::Read(*it, *a->m_settings, ctx);
  }
  if (auto it = j.find("m_debugActive"); it != j.end()) kiln::FieldIO<bool>::Read(*it, a->m_debugActive, ctx);
  if (auto it = j.find("m_mode"); it != j.end()) {
    AnimationFrame::Mode mode = a->m_mode;
    kiln::FieldIO<AnimationFrame::Mode>::Read(*it, mode, ctx);
    // SetMode also updates the progress frame, which reading straight into m_mode would leave in
    // the old mode.
    a->SetMode(mode);
  }
  // A stored PLAYING state starts nothing here; Init on this instance sees it and starts the
  // playback.
  if (auto it = j.find("m_state"); it != j.end()) kiln::FieldIO<PlaybackState>::Read(*it, a->m_state, ctx);
  return a;
}

kiln::Json ScriptedAnimation::ToAssetJson() const {
  kiln::FieldContext ctx;
  kiln::Json j = kiln::Json::object();
  std::string cls = className();
  const std::string prefix = "Animation_";
  // A search from position 0 can match only there, so this tests for a leading prefix:
  // "Animation_fade" is written as kind "fade".
  if (cls.rfind(prefix, 0) == 0)
    j["kind"] = cls.substr(prefix.size());
  else
    j["class"] = cls;
  j["m_settings"] = kiln::FieldIO<AnimationSettings>::Write(*m_settings, ctx);
  j["m_debugActive"] = m_debugActive;
  j["m_mode"] = static_cast<int>(m_mode);
  j["m_state"] = static_cast<int>(m_state);
  return j;
}

}  // namespace Quorvik::ScriptedAnimations
