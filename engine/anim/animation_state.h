// AnimationState: plays skeleton animations on numbered tracks. Each track has a current entry,
// the entry it is cross-fading from, and a queue of entries waiting for their delay. Entries and
// the state tell start, end, complete (once per loop) and the animations' keyed events; the
// notifications of one step are delivered after the step, so a listener may set animations.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace kiln {

class Skeleton;

class TrackEntry {
 public:
  std::string animation;              // the animation's name
  const SkeletonClip* clip = nullptr;  // null never happens for entries handed out
  int trackIndex = 0;
  bool loop = false;
  float trackTime = 0;  // seconds played; settable
  float duration = 0;   // of one run, from the animation
  float timeScale = 1;
  // Seconds of the current entry (or, for the first entry of an empty track, of waiting) after
  // which this queued entry starts.
  float delay = 0;
  float mixDuration = 0;  // cross-fade from the entry it replaces
  float mixTime = 0;

  std::function<void(TrackEntry&)> onStart, onEnd, onComplete;
  std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

  // A run that is not looping has played to its end.
  bool complete() const { return !loop && trackTime >= duration; }
  // Time inside the animation: wrapped when looping, held at the end otherwise.
  float animationTime() const;
  // Mix weight of this entry over the one it replaces, 0..1.
  float mixAlpha() const;

 private:
  friend class AnimationState;
  bool started_ = false;
  bool ended_ = false;
  bool waiting_ = false;  // first entry of an empty track still counting down its delay
  bool advanced_ = false;  // has had a step (its time 0 was told)
};

class AnimationState {
 public:
  enum class Notice { Start, End, Complete, Event };
  using Listener = std::function<void(Notice, TrackEntry&, const SkeletonEvent*)>;

  explicit AnimationState(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}
  const std::shared_ptr<SkeletonData>& data() const { return data_; }
  float timeScale = 1;

  // Replaces what the track plays (the queue is dropped); null and a log line for an unknown name.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Queues after the last entry of the track. delay > 0: seconds after that entry starts;
  // delay <= 0: at that entry's end (its current loop's end when looping) plus delay.
  TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntry* GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Advances every track by dt seconds (times the time scales) and delivers the notifications.
  void Update(float dt);
  // Poses the skeleton from the tracks (bones, slot colours, attachments, draw order keyed by
  // the playing animations); the caller then updates the world transforms.
  void Apply(Skeleton& skeleton);

  // State-wide listeners, told after the entry's own; the id removes one.
  int AddListener(Listener l);
  void RemoveListener(int id);

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current, from;
    std::deque<std::shared_ptr<TrackEntry>> queue;
  };
  struct Pending {
    Notice notice;
    std::shared_ptr<TrackEntry> entry;
    SkeletonEvent event;
  };

  std::shared_ptr<TrackEntry> NewEntry(int track, const SkeletonClip& clip, bool loop, const TrackEntry* previous);
  Track* TrackAt(int track);
  void Advance(const std::shared_ptr<TrackEntry>& e, float dt, bool fire);
  void Begin(Track& t, std::shared_ptr<TrackEntry> next);
  void End(const std::shared_ptr<TrackEntry>& e);
  void Queue(Notice n, const std::shared_ptr<TrackEntry>& e, const SkeletonEvent* ev = nullptr);
  void Drain();

  std::shared_ptr<SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<const SkeletonClip*> resets_;  // animations whose keyed values go back to setup
  std::deque<Pending> pending_;
  bool draining_ = false;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 0;
};

}  // namespace kiln
