#pragma once
// The ad mediation network's SDK as the kit sees it: one agent object with consent, metadata,
// user segment, start, integration check, pause notice, interstitial / rewarded-video / banner
// load and show, and events delivered on the main thread (Poll, once a frame). One back end is
// installed at a time: the simulated network (the default) or a recording one for tests.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/simulated_ad_network.h"

namespace kiln {

enum class MediationEvent {
  INTERSTITIAL_READY, INTERSTITIAL_OPENED, INTERSTITIAL_CLOSED, INTERSTITIAL_CLICKED, INTERSTITIAL_SHOW_FAILED,
  INTERSTITIAL_LOAD_FAILED, INTERSTITIAL_SHOW_SUCCEEDED,
  REWARDED_VIDEO_READY, REWARDED_VIDEO_OPENED, REWARDED_VIDEO_CLOSED, REWARDED_VIDEO_CLICKED, REWARDED_VIDEO_REWARDED,
  REWARDED_VIDEO_AVAILABLE, REWARDED_VIDEO_UNAVAILABLE, REWARDED_VIDEO_SHOW_FAILED, REWARDED_VIDEO_LOAD_FAILED,
  BANNER_LOADED, BANNER_CLICKED, BANNER_LOAD_FAILED, BANNER_SCREEN_PRESENTED, BANNER_SCREEN_DISMISSED,
  BANNER_LEFT_APPLICATION,
  IMPRESSION_DATA_READY, SEGMENT_RECEIVED,
};

// The network's impression data. `ad_unit` is "interstitial", "rewarded_video" or "banner".
struct MediationImpression {
  std::string auction_id, placement, ad_network, instance_id, instance_name, ad_unit;
  std::optional<double> revenue;
};

struct MediationEventData {
  std::string placement;
  std::string reason;   // failures
  std::string segment;  // segment received
  MediationImpression impression;
};

struct MediationSegment {
  long long user_creation_date = 0;
  std::map<std::string, std::string> custom;
};

enum class MediationBannerSize { BANNER, LARGE, SMART };
enum class MediationBannerPosition { TOP, BOTTOM };

class MediationSdk {
 public:
  using Handler = std::function<void(const MediationEventData&)>;
  virtual ~MediationSdk() = default;

  virtual void SetConsent(bool consent) = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  virtual void SetSegment(const MediationSegment& segment) = 0;
  virtual void Init(const std::string& app_key) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  virtual void LoadBanner(MediationBannerSize size, MediationBannerPosition position) = 0;
  virtual void HideBanner() = 0;
  virtual void DisplayBanner() = 0;
  // Delivers the events that are due; the owner calls it once a frame on the main thread.
  virtual void Poll() {}

  // One handler per event; a later one replaces the earlier.
  void Subscribe(MediationEvent event, Handler handler) { handlers_[event] = std::move(handler); }
  void Dispatch(MediationEvent event, const MediationEventData& data = {}) const;

  static std::shared_ptr<MediationSdk> Current();
  static void Set(std::shared_ptr<MediationSdk> sdk);

 private:
  std::map<MediationEvent, Handler> handlers_;
};

// Answers as the network would, by `behaviour`: loads come a frame later, a show opens, reports
// its impression, rewards and closes after behaviour.show_frames polls.
class SimulatedMediationSdk : public MediationSdk {
 public:
  SimulatedAdBehaviour behaviour;

  void SetConsent(bool) override {}
  void SetMetaData(const std::string&, const std::string&) override {}
  void SetSegment(const MediationSegment& segment) override;
  void Init(const std::string&) override {}
  void ValidateIntegration() override {}
  void OnApplicationPause(bool) override {}
  bool IsInterstitialReady() override { return interstitial_ready_; }
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& placement) override;
  bool IsRewardedVideoAvailable() override { return video_ready_; }
  void LoadRewardedVideo() override;
  void ShowRewardedVideo(const std::string& placement) override;
  void LoadBanner(MediationBannerSize size, MediationBannerPosition position) override;
  void HideBanner() override {}
  void DisplayBanner() override;
  void Poll() override { queue_.Poll(); }

 private:
  void Load(bool& ready, MediationEvent ok, MediationEvent failed);
  void Show(bool& ready, const std::string& placement, bool video);
  SimulatedEventQueue queue_;
  bool interstitial_ready_ = false, video_ready_ = false;
  int auction_ = 0;
};

// Keeps every call as a line ("SetMetaData do_not_sell=true"); the test answers the ready
// questions through the public flags and fires events with Dispatch.
class RecordingMediationSdk : public MediationSdk {
 public:
  std::vector<std::string> calls;
  bool interstitial_ready = false, video_available = false;
  std::map<std::string, std::string> metadata;
  std::optional<bool> consent;
  MediationSegment segment;

  void SetConsent(bool c) override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void SetSegment(const MediationSegment& s) override;
  void Init(const std::string& app_key) override { calls.push_back("Init " + app_key); }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause true" : "Pause false"); }
  bool IsInterstitialReady() override { return interstitial_ready; }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  void ShowInterstitial(const std::string& placement) override { calls.push_back("ShowInterstitial " + placement); }
  bool IsRewardedVideoAvailable() override { return video_available; }
  void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
  void ShowRewardedVideo(const std::string& placement) override { calls.push_back("ShowRewardedVideo " + placement); }
  void LoadBanner(MediationBannerSize size, MediationBannerPosition position) override;
  void HideBanner() override { calls.push_back("HideBanner"); }
  void DisplayBanner() override { calls.push_back("DisplayBanner"); }
  // Index of the first call equal to `line`, -1 when absent.
  int IndexOf(const std::string& line) const;
};

}  // namespace kiln
