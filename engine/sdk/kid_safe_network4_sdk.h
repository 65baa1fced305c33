#pragma once
// Kid-safe ad network 4's SDK as the kit sees it: a start with a developer id and a token,
// interstitial and rewarded-video load (told whether to show by itself), is-loaded and show, and
// twelve events, each carrying a text, delivered on the main thread (Poll, once a frame). One
// back end is installed at a time: the simulated network (the default) or a recording one for
// tests. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/simulated_ad_network.h"

namespace kiln {

enum class KidSafe4Event {
  INTERSTITIAL_OPENED, INTERSTITIAL_CLOSED, INTERSTITIAL_READY, INTERSTITIAL_LOAD_FAILED, INTERSTITIAL_NO_OFFERS,
  REWARDED_VIDEO_DONE, REWARDED_VIDEO_STARTED, REWARDED_VIDEO_OPENED, REWARDED_VIDEO_CLOSED, REWARDED_VIDEO_READY,
  REWARDED_VIDEO_LOAD_FAILED, REWARDED_VIDEO_NO_OFFERS,
};
inline constexpr int KID_SAFE_4_EVENT_COUNT = 12;

class KidSafeNetwork4Sdk {
 public:
  using Handler = std::function<void(const std::string&)>;
  virtual ~KidSafeNetwork4Sdk() = default;

  virtual void Start(const std::string& dev_id, const std::string& token) = 0;
  virtual void LoadInterstitial(bool show_when_loaded) = 0;
  virtual void LoadRewardedVideo(bool show_when_loaded) = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual bool IsRewardedVideoLoaded() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedVideo() = 0;
  // Delivers the events that are due; the owner calls it once a frame on the main thread.
  virtual void Poll() {}

  void Subscribe(KidSafe4Event event, Handler handler) { handlers_[event] = std::move(handler); }
  size_t subscribed() const { return handlers_.size(); }
  void Dispatch(KidSafe4Event event, const std::string& text = "") const;

  static std::shared_ptr<KidSafeNetwork4Sdk> Current();
  static void Set(std::shared_ptr<KidSafeNetwork4Sdk> sdk);

 private:
  std::map<KidSafe4Event, Handler> handlers_;
};

// Answers as the network would, by `behaviour`: a load answers a frame later, a show opens
// (starts, for a video), finishes (a video watched to the end) and closes after
// behaviour.show_frames polls.
class SimulatedKidSafeNetwork4Sdk : public KidSafeNetwork4Sdk {
 public:
  SimulatedAdBehaviour behaviour;

  void Start(const std::string&, const std::string&) override {}
  void LoadInterstitial(bool) override { Load(false); }
  void LoadRewardedVideo(bool) override { Load(true); }
  bool IsInterstitialLoaded() override { return interstitial_; }
  bool IsRewardedVideoLoaded() override { return video_; }
  void ShowInterstitial() override { Show(false); }
  void ShowRewardedVideo() override { Show(true); }
  void Poll() override { queue_.Poll(); }

 private:
  void Load(bool video);
  void Show(bool video);
  SimulatedEventQueue queue_;
  bool interstitial_ = false, video_ = false;
};

// Keeps every call as a line ("Start dev tok"); the test answers the loaded questions through
// the public flags and fires events with Dispatch.
class RecordingKidSafeNetwork4Sdk : public KidSafeNetwork4Sdk {
 public:
  std::vector<std::string> calls;
  bool interstitial_loaded = false, video_loaded = false;

  void Start(const std::string& dev_id, const std::string& token) override { calls.push_back("Start " + dev_id + " " + token); }
  void LoadInterstitial(bool show) override { calls.push_back(show ? "LoadInterstitial autoshow" : "LoadInterstitial"); }
  void LoadRewardedVideo(bool show) override { calls.push_back(show ? "LoadRewardedVideo autoshow" : "LoadRewardedVideo"); }
  bool IsInterstitialLoaded() override { return interstitial_loaded; }
  bool IsRewardedVideoLoaded() override { return video_loaded; }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
};

}  // namespace kiln
