#pragma once
// Kid-safe ad network 3's SDK as the kit sees it: a start, then for interstitials and videos
// separately a configuration (production, test mode, orientation, the video close button), an
// event callback with the placement id and the event kind, and load / has-ad / play by numeric
// placement id. Events are delivered on the main thread (Poll, once a frame). One back end is
// installed at a time: the simulated network (the default) or a recording one for tests.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/sdk/simulated_ad_network.h"

namespace kiln {

enum class KidSafe3Kind { INTERSTITIAL = 0, VIDEO = 1 };
enum class KidSafe3Event { LOADED, EMPTY, FAILED_TO_LOAD, ALREADY_LOADED, SHOWN, FAILED_TO_SHOW, CLICKED, ENDED, CLOSED };
enum class KidSafe3CloseButton { WITH_WARNING, NONE };

class KidSafeNetwork3Sdk {
 public:
  using Callback = std::function<void(int placement_id, KidSafe3Event event)>;
  virtual ~KidSafeNetwork3Sdk() = default;

  virtual void Start(bool logging) = 0;
  virtual void SetProduction(KidSafe3Kind kind) = 0;
  virtual void SetTestMode(KidSafe3Kind kind, bool on) = 0;
  virtual void SetLandscape(KidSafe3Kind kind) = 0;
  virtual void SetVideoCloseButton(KidSafe3CloseButton button) = 0;
  virtual void SetCallback(KidSafe3Kind kind, Callback callback) { callbacks_[kind] = std::move(callback); }
  virtual void Load(KidSafe3Kind kind, int placement_id) = 0;
  virtual bool HasAd(KidSafe3Kind kind, int placement_id) = 0;
  virtual void Play(KidSafe3Kind kind, int placement_id) = 0;
  // Delivers the events that are due; the owner calls it once a frame on the main thread.
  virtual void Poll() {}

  void Dispatch(KidSafe3Kind kind, int placement_id, KidSafe3Event event) const;

  static std::shared_ptr<KidSafeNetwork3Sdk> Current();
  static void Set(std::shared_ptr<KidSafeNetwork3Sdk> sdk);

 private:
  std::map<KidSafe3Kind, Callback> callbacks_;
};

// Answers as the network would, by `behaviour`: a load answers a frame later, a show reports
// shown, ended (a video watched to the end) and closed after behaviour.show_frames polls.
class SimulatedKidSafeNetwork3Sdk : public KidSafeNetwork3Sdk {
 public:
  SimulatedAdBehaviour behaviour;

  void Start(bool) override {}
  void SetProduction(KidSafe3Kind) override {}
  void SetTestMode(KidSafe3Kind, bool) override {}
  void SetLandscape(KidSafe3Kind) override {}
  void SetVideoCloseButton(KidSafe3CloseButton) override {}
  void Load(KidSafe3Kind kind, int placement_id) override;
  bool HasAd(KidSafe3Kind kind, int placement_id) override { return loaded_.count({kind, placement_id}) > 0; }
  void Play(KidSafe3Kind kind, int placement_id) override;
  void Poll() override { queue_.Poll(); }

 private:
  SimulatedEventQueue queue_;
  std::set<std::pair<KidSafe3Kind, int>> loaded_;
};

// Keeps every call as a line ("Load video 222"); the test answers HasAd through `available`
// and fires events with Dispatch.
class RecordingKidSafeNetwork3Sdk : public KidSafeNetwork3Sdk {
 public:
  std::vector<std::string> calls;
  std::set<std::pair<KidSafe3Kind, int>> available;

  static const char* Name(KidSafe3Kind kind) { return kind == KidSafe3Kind::VIDEO ? "video" : "interstitial"; }
  void Start(bool logging) override { calls.push_back(logging ? "Start logging" : "Start"); }
  void SetProduction(KidSafe3Kind kind) override { calls.push_back(std::string("Production ") + Name(kind)); }
  void SetTestMode(KidSafe3Kind kind, bool on) override {
    calls.push_back(std::string("TestMode ") + Name(kind) + (on ? " on" : " off"));
  }
  void SetLandscape(KidSafe3Kind kind) override { calls.push_back(std::string("Landscape ") + Name(kind)); }
  void SetVideoCloseButton(KidSafe3CloseButton b) override {
    calls.push_back(b == KidSafe3CloseButton::WITH_WARNING ? "CloseButton warning" : "CloseButton none");
  }
  void SetCallback(KidSafe3Kind kind, Callback callback) override {
    calls.push_back(std::string("Callback ") + Name(kind));
    KidSafeNetwork3Sdk::SetCallback(kind, std::move(callback));
  }
  void Load(KidSafe3Kind kind, int id) override { calls.push_back(std::string("Load ") + Name(kind) + " " + std::to_string(id)); }
  bool HasAd(KidSafe3Kind kind, int id) override { return available.count({kind, id}) > 0; }
  void Play(KidSafe3Kind kind, int id) override { calls.push_back(std::string("Play ") + Name(kind) + " " + std::to_string(id)); }
};

}  // namespace kiln
