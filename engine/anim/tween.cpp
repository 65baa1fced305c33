/*
 * Runs tweens from one global list of shared cores, stepped once a frame. Makers such as LocalMove
 * give a core two closures, one that records the start value and one that writes the value at an
 * eased progress. UpdateAll adds the frame's delta to a core's time and hands the total to Goto,
 * which works out loop and fraction, applies them and fires the completion. A sequence turns its
 * own progress into a time for its members, so nested sequences recurse through Goto. Killed or
 * finished cores are only marked, and UpdateAll drops them after its loop.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace kiln {

struct TweenCore {
  Ref<Object> target;
  // Tells a tween that never had a target from one whose target is gone; both leave the reference
  // empty.
  bool hasTarget = false;
  float duration = 0, delay = 0;
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  std::function<void()> capture;      // takes the start value
  std::function<void(float)> apply;   // sets the value at eased progress
  std::function<void()> onComplete;

  // Sequences: members with their start times, in the order they were added.
  bool isSequence = false;
  struct Member {
    float start;
    std::shared_ptr<TweenCore> core;
  };
  std::vector<Member> members;
  // Where Join places its tween: the start of the last appended tween, pause or callback.
  float lastAppendStart = 0;

  float time = 0;  // seconds since the tween began, delay included
  int madeFrame = -1;
  // Loop index of the latest step; a change tells Goto that a sequence has to replay its members.
  int lastLoop = 0;
  bool started = false, finished = false, killed = false, inSequence = false;
};

namespace {

struct TweenList {
  std::vector<std::shared_ptr<TweenCore>> tweens;
  bool hooked = false;
};

TweenList& L() {
  // Allocated once and never freed, so the list stays usable while other statics are being
  // destroyed.
  static TweenList* l = new TweenList();
  return *l;
}

bool TargetGone(const TweenCore& c) { return c.hasTarget && !c.target; }

// Length of one tween as a member of a sequence: its delay and its (finite) loops.
float Span(const TweenCore& c) { return c.delay + c.duration * static_cast<float>(c.loops > 0 ? c.loops : 1); }

// Rearms the members for another loop, nested sequences included. The started flag stays set, so
// start values are not captured again and each loop replays from the first ones; killed members
// stay dead.
void ResetMembers(TweenCore& c) {
  for (auto& m : c.members) {
    m.core->finished = false;
    m.core->lastLoop = 0;
    ResetMembers(*m.core);
  }
}

void Goto(TweenCore& c, float t);

void SequenceGoto(TweenCore& c, float t) {
  for (auto& m : c.members) {
    TweenCore& mc = *m.core;
    if (mc.killed || TargetGone(mc)) continue;
    if (t < m.start) continue;
    // Skipping it also keeps it from overwriting a later member that moves the same value.
    if (mc.finished) continue;  // already on its end value
    Goto(mc, t - m.start);
  }
}

// For a sequence the eased progress is a time into it: 0.25 of a 4 second sequence puts the
// members at 1 second.
void ApplyProgress(TweenCore& c, float frac) {
  float e = EaseValue(c.ease, frac);
  // At its end a sequence puts every member on its end, whatever the rounding of their starts.
  if (c.isSequence) SequenceGoto(c, frac >= 1.0f ? std::numeric_limits<float>::infinity() : e * c.duration);
  else if (c.apply) c.apply(e);
}

// Puts the tween at `t` seconds since it began (delay included); completes it once at its end.
void Goto(TweenCore& c, float t) {
  if (c.killed || c.finished || t < c.delay) return;
  float local = t - c.delay;
  if (!c.started) {
    c.started = true;
    if (c.capture) c.capture();
  }
  // Inside a sequence an endless tween counts as one run. That also keeps the infinite time a
  // sequence passes at its end in the finished branch, away from the conversion to int below.
  bool endless = c.loops < 0 && !c.inSequence;
  int loops = c.loops > 0 ? c.loops : 1;
  bool done = false;
  int k = 0;
  float frac = 1;
  if (c.duration <= 0) {
    // A zero length has no fraction to compute, so it ends at once with progress 1, whatever its
    // loop count; callbacks and delayed calls rely on this.
    done = true;
  } else if (!endless && local >= c.duration * static_cast<float>(loops) - 1e-6f) {
    k = loops - 1;
    done = true;
  } else {
    // With duration 2 and 3 loops, local time 4.5 gives k = 2 and frac = 0.25; from 6 on the
    // branch above holds k at 2 and frac at 1.
    k = static_cast<int>(std::floor(local / c.duration));
    frac = (local - static_cast<float>(k) * c.duration) / c.duration;
  }
  if (k != c.lastLoop) {
    c.lastLoop = k;
    if (c.isSequence) ResetMembers(c);
  }
  // Odd loops run backwards, so a yoyo tween with an even number of loops finishes on its start
  // value.
  if (c.loopType == LoopType::Yoyo && (k % 2) == 1) frac = 1 - frac;
  ApplyProgress(c, frac);
  if (done) {
    // Set before the callback, so that a Kill made from inside it returns at once instead of
    // completing a second time.
    c.finished = true;
    if (c.onComplete) {
      auto fn = c.onComplete;  // may kill or replace this tween
      fn();
    }
  }
}

// Creates the core and lists it, which is all it takes to start. The first call also installs the
// frame hook, which stays in place even when the list empties.
std::shared_ptr<TweenCore> Make(Object* target, float duration) {
  auto c = std::make_shared<TweenCore>();
  c->duration = std::max(0.0f, duration);
  if (target) {
    c->target.reset(target);
    c->hasTarget = true;
  }
  c->madeFrame = Time::frameCount();
  TweenList& l = L();
  if (!l.hooked) {
    l.hooked = true;
    PlayerLoop::AddHook(PlayerLoop::Stage::Render, "kiln.tweens",
                        [] { Tween::UpdateAll(Time::deltaTime(), Time::unscaledDeltaTime()); }, -1000);
  }
  l.tweens.push_back(c);
  return c;
}

void Finish(TweenCore& c) {
  // A finite end for endless loops, then straight to it.
  if (c.loops < 0) c.loops = 1;
  // Any time past the end will do, since Goto clamps to the last loop. With delay 1, duration 2
  // and 3 loops, Span is 7 and the time passed is 9, so local time is 8, beyond the 6 needed.
  Goto(c, c.delay + Span(c) + 1.0f);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops == 0 ? 1 : loops;
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (core_) core_->realTime = ignoreTimeScale;
  return *this;
}
// Changes whose destruction ends the tween and which KillAll call finds it, not what it moves: the
// closures keep the object they were made with.
Tween& Tween::SetTarget(Object* target) {
  if (core_) {
    core_->target.reset(target);
    core_->hasTarget = target != nullptr;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!core_ || core_->killed || core_->finished) return;
  // Without a live target there is nothing to move to the end, so the tween is only marked killed
  // and its callback stays silent.
  if (complete && !TargetGone(*core_)) Finish(*core_);
  core_->killed = true;
}

bool Tween::active() const { return core_ && !core_->killed && !core_->finished; }
// Only UpdateAll advances time, and it passes over sequence members, so a member's value stays
// what it was when it was adopted.
float Tween::elapsed() const { return core_ ? std::max(0.0f, core_->time - core_->delay) : 0.0f; }
float Tween::duration() const { return core_ ? core_->duration : 0.0f; }

Tween Tween::LocalMove(Transform* t, Vector3 to, float duration) {
  if (!t) return {};
  auto c = Make(t, duration);
  Ref<Transform> ref(t);
  // Shared because the two closures are stored separately: capture writes the start value here and
  // apply reads it. The interpolation is unclamped so that curves going past 1 can overshoot.
  auto from = std::make_shared<Vector3>();
  c->capture = [ref, from] { if (ref) *from = ref->localPosition(); };
  c->apply = [ref, from, to](float p) { if (ref) ref->set_localPosition(Vector3::LerpUnclamped(*from, to, p)); };
  return Tween(c);
}

Tween Tween::Move(Transform* t, Vector3 to, float duration) {
  if (!t) return {};
  auto c = Make(t, duration);
  Ref<Transform> ref(t);
  auto from = std::make_shared<Vector3>();
  c->capture = [ref, from] { if (ref) *from = ref->position(); };
  c->apply = [ref, from, to](float p) { if (ref) ref->set_position(Vector3::LerpUnclamped(*from, to, p)); };
  return Tween(c);
}

Tween Tween::Scale(Transform* t, Vector3 to, float duration) {
  if (!t) return {};
  auto c = Make(t, duration);
  Ref<Transform> ref(t);
  auto from = std::make_shared<Vector3>();
  c->capture = [ref, from] { if (ref) *from = ref->localScale(); };
  c->apply = [ref, from, to](float p) { if (ref) ref->set_localScale(Vector3::LerpUnclamped(*from, to, p)); };
  return Tween(c);
}

Tween Tween::LocalRotate(Transform* t, Vector3 eulerTo, float duration) {
  if (!t) return {};
  auto c = Make(t, duration);
  Ref<Transform> ref(t);
  auto from = std::make_shared<Quaternion>();
  Quaternion to = Quaternion::Euler(eulerTo);
  c->capture = [ref, from] { if (ref) *from = ref->localRotation(); };
  c->apply = [ref, from, to](float p) {
    // Progress above 1 from an overshooting curve also lands on the target rotation, so rotations
    // do not swing past it.
    if (!ref) return;
    // The end is set as given so that the angles read back exactly.
    ref->set_localRotation(p >= 1.0f ? to : Quaternion::Slerp(*from, to, p));
  };
  return Tween(c);
}

// The getter and setter may hold a raw pointer to the owner, as the template in the header does;
// the target check made before a step keeps them from running once the owner is destroyed. A null
// owner means no such check.
Tween Tween::ColorTo(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  if (!get || !set) return {};
  auto c = Make(owner, duration);
  auto from = std::make_shared<Color>();
  c->capture = [get, from] { *from = get(); };
  c->apply = [set, from, to](float p) {
    const Color& a = *from;
    set({a.r + (to.r - a.r) * p, a.g + (to.g - a.g) * p, a.b + (to.b - a.b) * p, a.a + (to.a - a.a) * p});
  };
  return Tween(c);
}

Tween Tween::FloatTo(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  if (!get || !set) return {};
  auto c = Make(owner, duration);
  auto from = std::make_shared<float>();
  c->capture = [get, from] { *from = get(); };
  c->apply = [set, from, to](float p) { set(*from + (to - *from) * p); };
  return Tween(c);
}

// A tween of zero length with nothing to apply: its first step at or after the delay finishes it
// and calls fn.
Tween Tween::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale, Object* owner) {
  auto c = Make(owner, 0);
  c->delay = std::max(0.0f, delay);
  c->realTime = ignoreTimeScale;
  c->onComplete = std::move(fn);
  return Tween(c);
}

// Starts with length 0 and grows as members are added. Fill it in the frame it is made: an empty
// sequence finishes on its first step, and members added after that never run.
Sequence Tween::NewSequence(Object* owner) {
  auto c = Make(owner, 0);
  c->isSequence = true;
  return Sequence(c);
}

int Tween::KillAll(Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // Copy: a completion may make new tweens.
  auto tweens = L().tweens;
  for (auto& c : tweens) {
    // Sequence members are passed over, so a member moving this target goes on until its sequence
    // is killed.
    if (c->inSequence || c->killed || c->finished || !c->hasTarget || c->target.get() != target) continue;
    Tween(c).Kill(complete);
    ++n;
  }
  return n;
}

void Tween::KillAll() {
  // Marked as well as removed, because handles and a running UpdateAll may still hold the cores.
  for (auto& c : L().tweens) c->killed = true;
  L().tweens.clear();
}

size_t Tween::Count() {
  size_t n = 0;
  for (auto& c : L().tweens)
    if (!c->inSequence && !c->killed && !c->finished) ++n;
  return n;
}

void Tween::UpdateAll(float scaledDelta, float unscaledDelta) {
  TweenList& l = L();
  int frame = Time::frameCount();
  size_t n = l.tweens.size();  // tweens made while stepping wait for the next frame
  // The size is tested again on each turn because a callback may call KillAll and empty the list.
  for (size_t i = 0; i < n && i < l.tweens.size(); ++i) {
    // This copy keeps the core alive if a callback clears the list or makes it reallocate.
    std::shared_ptr<TweenCore> c = l.tweens[i];
    if (c->inSequence || c->killed || c->finished) continue;
    if (TargetGone(*c)) {
      c->killed = true;
      continue;
    }
    if (c->madeFrame == frame) continue;
    c->time += c->realTime ? unscaledDelta : scaledDelta;
    Goto(*c, c->time);
  }
  // Sequence members leave too; from here on the sequence's member list keeps them alive.
  l.tweens.erase(std::remove_if(l.tweens.begin(), l.tweens.end(),
                                [](const auto& c) { return c->inSequence || c->killed || c->finished; }),
                 l.tweens.end());
}

namespace {

// Claims a tween for a sequence, after which UpdateAll no longer steps it. Empty handles, the
// sequence itself and tweens already claimed are refused, and the caller then leaves the sequence
// unchanged.
bool Adopt(TweenCore& seq, const Tween& t) {
  if (!t.core() || t.core().get() == &seq || t.core()->inSequence) {
    if (t.core() && t.core()->inSequence) Debug::LogWarning("Sequence: a tween can belong to one sequence only");
    return false;
  }
  t.core()->inSequence = true;
  return true;
}

}  // namespace

Sequence& Sequence::Append(Tween t) {
  if (!core_ || !Adopt(*core_, t)) return *this;
  core_->lastAppendStart = core_->duration;
  core_->members.push_back({core_->duration, t.core()});
  // Span is read now, so delay and loops must be set before appending. After a 1 second tween, one
  // with delay 0.5 and two loops of 1 second starts at 1 and brings the length to 3.5.
  core_->duration += Span(*t.core());
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  if (!core_ || !Adopt(*core_, t)) return *this;
  float start = core_->lastAppendStart;
  core_->members.push_back({start, t.core()});
  core_->duration = std::max(core_->duration, start + Span(*t.core()));
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
  if (!core_ || !Adopt(*core_, t)) return *this;
  atSeconds = std::max(0.0f, atSeconds);
  core_->members.push_back({atSeconds, t.core()});
  // Steps follow list order, so where two running members set the same value the later start wins;
  // the stable sort keeps equal starts in the order added. The Join position is not moved.
  std::stable_sort(core_->members.begin(), core_->members.end(),
                   [](const TweenCore::Member& a, const TweenCore::Member& b) { return a.start < b.start; });
  core_->duration = std::max(core_->duration, atSeconds + Span(*t.core()));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (core_) {
    // A Join after this starts together with the pause, not after it.
    core_->lastAppendStart = core_->duration;
    core_->duration += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (!core_) return *this;
  // Built without Make, so it is never in the global list and runs only through the sequence. Its
  // length is 0, so the next Append starts at the same moment.
  auto c = std::make_shared<TweenCore>();
  c->onComplete = std::move(fn);
  c->inSequence = true;
  core_->lastAppendStart = core_->duration;
  core_->members.push_back({core_->duration, c});
  return *this;
}

}  // namespace kiln
