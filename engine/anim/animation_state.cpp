/*
 * Runs the clocks of skeleton clips on several tracks, turns their progress into notices and
 * writes the blended pose. SetAnimation and AddAnimation create entries; Begin makes one current
 * and keeps the replaced one in from while a mix lasts. Update moves the clocks and starts queued
 * entries, and Apply poses from the times it left. Notices gather in pending_ and reach callbacks
 * through Drain, once the tracks have settled. Clips that stop contributing go into resets_, so
 * that the next Apply returns what they keyed to the setup pose.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/skeleton.h"
#include "engine/platform/debug.h"

namespace kiln {

float TrackEntry::animationTime() const {
  if (duration <= 0) return 0;
  float t = std::max(trackTime, 0.0f);
  return loop ? std::fmod(t, duration) : std::min(t, duration);
}

// Without a mix duration the entry has full weight at once, which also avoids dividing by zero.
float TrackEntry::mixAlpha() const { return mixDuration <= 0 ? 1 : std::clamp(mixTime / mixDuration, 0.0f, 1.0f); }

AnimationState::Track* AnimationState::TrackAt(int track) {
  if (track < 0) return nullptr;
  // Growing the vector can move the tracks, so a Track pointer from an earlier call must not be
  // kept across this one.
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  return &tracks_[track];
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const SkeletonClip& clip, bool loop,
                                                     const TrackEntry* previous) {
  auto e = std::make_shared<TrackEntry>();
  e->animation = clip.name;
  e->clip = &clip;
  e->trackIndex = track;
  e->loop = loop;
  e->duration = clip.duration;
  // The mix length depends on the pair of clips; an entry with no predecessor starts without a
  // fade.
  e->mixDuration = previous ? data_->GetMix(previous->animation, clip.name) : 0;
  return e;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const SkeletonClip* clip = data_ ? data_->FindAnimation(name) : nullptr;
  Track* t = TrackAt(track);
  if (!clip || !t) {
    Debug::LogWarning("AnimationState::SetAnimation: no animation \"" + name + "\"");
    return nullptr;
  }
  t->queue.clear();  // never started, so nothing to tell
  // A current entry still waiting for its delay was never posed or announced. Dropping it here
  // means the new entry sees no predecessor and does not mix from it.
  if (t->current && !t->current->started_) t->current.reset();
  auto e = NewEntry(track, *clip, loop, t->current.get());
  Begin(*t, e);
  Drain();
  return e.get();
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  const SkeletonClip* clip = data_ ? data_->FindAnimation(name) : nullptr;
  Track* t = TrackAt(track);
  if (!clip || !t) {
    Debug::LogWarning("AnimationState::AddAnimation: no animation \"" + name + "\"");
    return nullptr;
  }
  const TrackEntry* last = !t->queue.empty() ? t->queue.back().get() : t->current.get();
  auto e = NewEntry(track, *clip, loop, last);
  if (!last) {
    // An empty track: the entry itself waits for its delay.
    e->delay = std::max(delay, 0.0f);
    if (e->delay <= 0) {
      Begin(*t, e);
      Drain();
    } else {
      e->waiting_ = true;
      t->current = e;
    }
    return e.get();
  }
  // A delay of zero or less counts from the end of the previous entry. If that one is current and
  // loops with duration 2 at trackTime 5, its lap ends at 2 * ceil(2.5) = 6, so a delay of -0.5
  // becomes 5.5.
  if (delay <= 0) {
    float end = last->duration;
    if (last == t->current.get() && last->loop && last->duration > 0)
      end = last->duration * std::max(1.0f, std::ceil(last->trackTime / last->duration));
    delay = std::max(0.0f, end + delay);
  }
  e->delay = delay;
  t->queue.push_back(e);
  return e.get();
}

void AnimationState::Begin(Track& t, std::shared_ptr<TrackEntry> next) {
  // Skipped when a waiting entry starts, since it is already current and not yet started.
  // Otherwise End is queued before the Start below, so listeners hear them in that order.
  if (t.current && t.current->started_) {
    std::shared_ptr<TrackEntry> old = t.current;
    End(old);
    // Only one outgoing entry is kept: a fade interrupted by another change loses its oldest clip,
    // whose values must then go back to setup.
    if (t.from) resets_.push_back(t.from->clip);
    t.from.reset();
    if (next->mixDuration > 0) t.from = old;
    else resets_.push_back(old->clip);
  }
  t.current = std::move(next);
  t.current->started_ = true;
  t.current->waiting_ = false;
  Queue(Notice::Start, t.current);
}

void AnimationState::End(const std::shared_ptr<TrackEntry>& e) {
  // ended_ limits an entry to one End notice, however many paths lead here.
  if (!e || e->ended_) return;
  e->ended_ = true;
  Queue(Notice::End, e);
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  Track& t = tracks_[track];
  // The clips are noted before the track is emptied, as nothing else remembers what they keyed.
  // The from entry gets no End here because Begin told it when it was replaced.
  if (t.current && t.current->started_) {
    End(t.current);
    resets_.push_back(t.current->clip);
  }
  if (t.from) resets_.push_back(t.from->clip);
  t = Track{};
  Drain();
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[track].current.get();
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& e, float dt, bool fire) {
  // The first step of an entry includes its time 0; later steps start just after the last.
  const float kOpen = -std::numeric_limits<float>::infinity();
  float t0 = e->trackTime, t1 = t0 + dt;
  e->trackTime = t1;
  // The clock has already moved at this point, so a backward step rewinds trackTime without
  // telling anything.
  if (!fire || dt < 0) return;
  const SkeletonClip& clip = *e->clip;
  float D = e->duration;
  auto events = [&](float lo, float hi) {
    for (const SkeletonEvent& ev : clip.events)
      if (ev.time > lo && ev.time <= hi) Queue(Notice::Event, e, &ev);
  };
  bool fresh = t0 <= 0 && !e->advanced_;
  e->advanced_ = true;
  float lo0 = fresh ? kOpen : t0;
  // A clip without length tells its events up to time 0 and completes once, on its first step.
  if (D <= 0) {
    if (fresh) {
      events(kOpen, 0);
      Queue(Notice::Complete, e);
    }
    return;
  }
  if (!e->loop) {
    // Steps cover the range after lo up to and including hi, so an event on the border of two
    // steps is told once. The cap at D stops the run at its end.
    events(lo0, std::min(t1, D));
    if (t0 < D && t1 >= D) Queue(Notice::Complete, e);
    return;
  }
  // Splits the step into laps. With D = 1 and a step from 0.5 to 2.25, k runs 0 to 2: events in
  // (0.5, 1], Complete, the whole second lap, Complete, then events up to 0.25. Laps entered
  // within the step use kOpen so that events at time 0 are included.
  double k0 = std::floor(std::max(t0, 0.0f) / D), k1 = std::floor(std::max(t1, 0.0f) / D);
  k0 = std::max(k0, k1 - 1000);  // a huge step tells at most a thousand loops
  for (double k = k0; k <= k1; ++k) {
    float base = static_cast<float>(k * D);
    float lo = k == k0 ? (fresh ? kOpen : t0 - base) : kOpen;
    float hi = k == k1 ? t1 - base : D;
    events(lo, hi);
    if (k < k1) Queue(Notice::Complete, e);
  }
}

void AnimationState::Update(float dt) {
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    if (!t.current) continue;
    // Advance and Begin only queue notices, so no listener can resize tracks_ while t refers into
    // it.
    std::shared_ptr<TrackEntry> cur = t.current;
    float d = dt * timeScale * cur->timeScale;
    if (cur->waiting_) {
      cur->delay -= d;
      if (cur->delay > 0) continue;
      // The part of the step left after the wait is played: a delay of 0.1 and a step of 0.25
      // start the entry and advance it by 0.15.
      d = -cur->delay;
      cur->delay = 0;
      Begin(t, cur);
    }
    Advance(cur, d, true);
    if (t.from) {
      // The outgoing clock is moved directly instead of through Advance, so a fading entry tells
      // no more events or completions.
      t.from->trackTime += dt * timeScale * t.from->timeScale;
      cur->mixTime += dt * timeScale;
      // Once the fade is over the old clip no longer contributes, and values that it alone keyed
      // need a reset.
      if (cur->mixTime >= cur->mixDuration) {
        resets_.push_back(t.from->clip);
        t.from.reset();
      }
    }
    // A loop, because one long step can pass several queued entries. Each gets the time beyond its
    // delay: trackTime 1.2 with a delay of 1 starts the next at 0.2.
    while (!t.queue.empty() && t.current->trackTime >= t.queue.front()->delay) {
      std::shared_ptr<TrackEntry> next = t.queue.front();
      t.queue.pop_front();
      float leftover = t.current->trackTime - next->delay;
      Begin(t, next);
      Advance(next, leftover, true);
    }
  }
  Drain();
}

namespace {

// ApplyEntry adds to the current values, so the targets must first return to setup or the offsets
// would pile up from frame to frame.
void ResetTargets(Skeleton& sk, const SkeletonClip& clip) {
  for (const ValueTimeline& tl : clip.values) {
    if (tl.kind == ValueTimeline::Kind::Color) {
      if (tl.target < static_cast<int>(sk.slots().size())) sk.slots()[tl.target].color = sk.slots()[tl.target].data->color;
      continue;
    }
    if (tl.target >= static_cast<int>(sk.bones().size())) continue;
    Bone& b = sk.bones()[tl.target];
    switch (tl.kind) {
      case ValueTimeline::Kind::Rotate: b.rotation = b.data->rotation; break;
      case ValueTimeline::Kind::Translate: b.x = b.data->x; b.y = b.data->y; break;
      case ValueTimeline::Kind::Scale: b.scaleX = b.data->scaleX; b.scaleY = b.data->scaleY; break;
      default: break;
    }
  }
}

void ShowAttachment(Skeleton& sk, int slot, const std::string& name) {
  if (slot >= static_cast<int>(sk.slots().size())) return;
  Slot& s = sk.slots()[slot];
  s.attachment = sk.GetAttachment(slot, name);
  // The name is cleared when the lookup finds nothing, keeping it in step with the attachment.
  s.attachmentName = s.attachment ? name : std::string();
}

void SetupDrawOrder(Skeleton& sk) {
  std::vector<int>& order = sk.drawOrder();
  order.resize(sk.slots().size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
}

// Everything the animation keys goes back to the setup pose.
void ResetAll(Skeleton& sk, const SkeletonClip& clip) {
  ResetTargets(sk, clip);
  for (const AttachmentTimeline& tl : clip.attachments)
    if (tl.slot < static_cast<int>(sk.slots().size())) ShowAttachment(sk, tl.slot, sk.slots()[tl.slot].data->attachment);
  if (!clip.drawOrder.empty()) SetupDrawOrder(sk);
}

// Adds one entry's weighted offsets on top of what the skeleton holds, so ResetTargets must have
// run for its clip. Attachments and draw order cannot be blended and ignore w.
void ApplyEntry(Skeleton& sk, const TrackEntry& e, float w) {
  const SkeletonClip& clip = *e.clip;
  float time = e.animationTime();
  float v[4];
  for (const ValueTimeline& tl : clip.values) {
    tl.Evaluate(time, v);
    if (tl.kind == ValueTimeline::Kind::Color) {
      if (tl.target >= static_cast<int>(sk.slots().size())) continue;
      Slot& s = sk.slots()[tl.target];
      Color setup = s.data->color;
      // Color keys are absolute, so the setup color is subtracted first: setup 1, key 0.5 and
      // weight 0.5 give 1 - 0.25 = 0.75.
      s.color = s.color + Color{v[0] - setup.r, v[1] - setup.g, v[2] - setup.b, v[3] - setup.a} * w;
      continue;
    }
    if (tl.target >= static_cast<int>(sk.bones().size())) continue;
    Bone& b = sk.bones()[tl.target];
    switch (tl.kind) {
      case ValueTimeline::Kind::Rotate: b.rotation += w * v[0]; break;
      case ValueTimeline::Kind::Translate: b.x += w * v[0]; b.y += w * v[1]; break;
      case ValueTimeline::Kind::Scale:
        // Scale keys multiply the setup scale, and 1 means no change: setup 2, key 1.5 and weight
        // 0.5 add 0.5 * 0.5 * 2 = 0.5.
        b.scaleX += w * (v[0] - 1) * b.data->scaleX;
        b.scaleY += w * (v[1] - 1) * b.data->scaleY;
        break;
      default: break;
    }
  }
  for (const AttachmentTimeline& tl : clip.attachments) {
    const std::string* name = nullptr;
    // The last key in the list that is not later than time wins, which relies on keys in time
    // order. Before the first key the slot is left alone.
    for (const auto& [t, n] : tl.keys)
      if (t <= time) name = &n;
    if (name) ShowAttachment(sk, tl.slot, *name);
  }
  const DrawOrderKey* order = nullptr;
  for (const DrawOrderKey& k : clip.drawOrder)
    if (k.time <= time) order = &k;
  if (order) {
    // An order that does not cover every slot cannot be used, so the setup order stands in.
    if (order->order.size() == sk.slots().size()) sk.drawOrder() = order->order;
    else SetupDrawOrder(sk);
  }
}

}  // namespace

void AnimationState::Apply(Skeleton& sk) {
  // These full resets come first so that clips still playing can set their attachments and draw
  // order again below.
  for (const SkeletonClip* clip : resets_) ResetAll(sk, *clip);
  resets_.clear();
  // Values are the setup pose plus the weighted offsets of every playing animation, so a bone
  // keyed by two tracks or two mixing entries gets both.
  for (const Track& t : tracks_) {
    // All tracks are reset before any is applied; resetting inside the second loop would wipe
    // offsets already added by an earlier track.
    if (t.from) ResetTargets(sk, *t.from->clip);
    if (t.current && t.current->started_) ResetTargets(sk, *t.current->clip);
  }
  for (const Track& t : tracks_) {
    if (!t.current || !t.current->started_) continue;
    float alpha = t.from ? t.current->mixAlpha() : 1;
    // The outgoing entry goes first, so where both key an attachment, the current one decides. At
    // mixTime 0.1 of 0.4 the weights are 0.75 and 0.25.
    if (t.from) ApplyEntry(sk, *t.from, 1 - alpha);
    ApplyEntry(sk, *t.current, alpha);
  }
}

void AnimationState::Queue(Notice n, const std::shared_ptr<TrackEntry>& e, const SkeletonEvent* ev) {
  // The event is copied and the entry is shared, so both outlive a track change made before
  // delivery.
  pending_.push_back({n, e, ev ? *ev : SkeletonEvent{}});
}

void AnimationState::Drain() {
  // A callback that sets an animation lands here again. The nested call returns and the outer loop
  // delivers the new notices after those already waiting.
  if (draining_) return;
  draining_ = true;
  while (!pending_.empty()) {
    // Taken off the queue before any callback runs, since callbacks can append to pending_.
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    TrackEntry& e = *p.entry;
    const SkeletonEvent* ev = p.notice == Notice::Event ? &p.event : nullptr;
    switch (p.notice) {
      case Notice::Start: if (e.onStart) e.onStart(e); break;
      case Notice::End: if (e.onEnd) e.onEnd(e); break;
      case Notice::Complete: if (e.onComplete) e.onComplete(e); break;
      case Notice::Event: if (e.onEvent) e.onEvent(e, p.event); break;
    }
    // A listener may add or remove listeners: walk a copy, skipping those removed meanwhile.
    auto listeners = listeners_;
    for (auto& [id, l] : listeners) {
      bool live = std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& x) { return x.first == id; });
      if (live && l) l(p.notice, e, ev);
    }
  }
  draining_ = false;
}

int AnimationState::AddListener(Listener l) {
  listeners_.emplace_back(++nextListener_, std::move(l));
  return nextListener_;
}

void AnimationState::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; }),
                   listeners_.end());
}

}  // namespace kiln
