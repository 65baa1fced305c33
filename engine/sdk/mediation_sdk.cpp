/*
 * Delivers mediation events to their subscribed handlers, simulates the ad network and records
 * calls for tests. In the simulation, interstitials and rewarded videos share Load and Show, which
 * work on the ready flag passed by reference, while banners keep no flag. Answers wait in the
 * queue until Poll runs them, so a request returns before its events arrive.
 */
#include "engine/sdk/mediation_sdk.h"

#include <algorithm>

#include "engine/sdk/backend_slot.h"

namespace kiln {

namespace {
BackendSlot<MediationSdk, SimulatedMediationSdk> slot;
}

std::shared_ptr<MediationSdk> MediationSdk::Current() { return slot.Current(); }
void MediationSdk::Set(std::shared_ptr<MediationSdk> sdk) { slot.Set(std::move(sdk)); }

void MediationSdk::Dispatch(MediationEvent event, const MediationEventData& data) const {
  auto it = handlers_.find(event);
  if (it != handlers_.end() && it->second) {
    Handler h = it->second;  // a handler may replace itself
    h(data);
  }
}

void SimulatedMediationSdk::SetSegment(const MediationSegment&) {
  // The given segment is ignored; the answer names "default" whatever was passed.
  queue_.Schedule(0, [this] { Dispatch(MediationEvent::SEGMENT_RECEIVED, {.segment = "default"}); });
}

// The queued answer writes through `ready` after this method has returned, so it must refer to a
// member, never to a caller's local.
void SimulatedMediationSdk::Load(bool& ready, MediationEvent ok, MediationEvent failed) {
  const auto load = behaviour.load;
  queue_.Schedule(behaviour.load_frames - 1, [this, &ready, load, ok, failed] {
    if (load == SimulatedAdBehaviour::Load::FILL) {
      ready = true;
      Dispatch(ok);
    } else {
      Dispatch(failed, {.reason = load == SimulatedAdBehaviour::Load::NO_FILL ? "no fill" : "load error"});
    }
  });
}

void SimulatedMediationSdk::LoadInterstitial() {
  Load(interstitial_ready_, MediationEvent::INTERSTITIAL_READY, MediationEvent::INTERSTITIAL_LOAD_FAILED);
}
void SimulatedMediationSdk::LoadRewardedVideo() {
  // A filled video is announced as REWARDED_VIDEO_AVAILABLE; the simulation does not send
  // REWARDED_VIDEO_READY.
  Load(video_ready_, MediationEvent::REWARDED_VIDEO_AVAILABLE, MediationEvent::REWARDED_VIDEO_LOAD_FAILED);
}

void SimulatedMediationSdk::Show(bool& ready, const std::string& placement, bool video) {
  using E = MediationEvent;
  const SimulatedAdBehaviour b = behaviour;
  if (!ready) return;
  // Cleared before the outcome is known, so a refused show uses up the ad as well.
  ready = false;
  if (b.show_fails) {
    queue_.Schedule(0, [this, video] {
      Dispatch(video ? E::REWARDED_VIDEO_SHOW_FAILED : E::INTERSTITIAL_SHOW_FAILED, {.reason = "show error"});
    });
    return;
  }
  // The counter is shared with DisplayBanner and advances only past the refusal check: a first
  // interstitial gets "auction-1" and a banner after it "auction-2".
  MediationImpression imp{.auction_id = "auction-" + std::to_string(++auction_), .placement = placement,
                          .ad_network = "simulated", .instance_id = "0", .instance_name = "Simulated",
                          .ad_unit = video ? "rewarded_video" : "interstitial", .revenue = 0.01};
  queue_.Schedule(0, [this, video, placement] {
    Dispatch(video ? E::REWARDED_VIDEO_OPENED : E::INTERSTITIAL_OPENED, {.placement = placement});
    if (!video) Dispatch(E::INTERSTITIAL_SHOW_SUCCEEDED, {.placement = placement});
  });
  // Queued before the never_end check, so an ad that never closes still reports its impression.
  queue_.Schedule(1, [this, imp] { Dispatch(E::IMPRESSION_DATA_READY, {.impression = imp}); });
  if (b.never_end) return;
  queue_.Schedule(b.show_frames, [this, video, b, placement] {
    // The reward precedes the close in the same step. An interstitial never reports one, even with
    // reward set.
    if (video && b.reward) Dispatch(E::REWARDED_VIDEO_REWARDED, {.placement = placement});
    Dispatch(video ? E::REWARDED_VIDEO_CLOSED : E::INTERSTITIAL_CLOSED, {.placement = placement});
  });
}

void SimulatedMediationSdk::ShowInterstitial(const std::string& placement) { Show(interstitial_ready_, placement, false); }
void SimulatedMediationSdk::ShowRewardedVideo(const std::string& placement) { Show(video_ready_, placement, true); }

void SimulatedMediationSdk::LoadBanner(MediationBannerSize, MediationBannerPosition) {
  const auto load = behaviour.load;
  queue_.Schedule(behaviour.load_frames - 1, [this, load] {
    // Both no fill and a load error end in BANNER_LOAD_FAILED, and without a reason text, unlike
    // the other ad kinds.
    Dispatch(load == SimulatedAdBehaviour::Load::FILL ? MediationEvent::BANNER_LOADED : MediationEvent::BANNER_LOAD_FAILED);
  });
}

void SimulatedMediationSdk::DisplayBanner() {
  // The impression is reported whether or not a banner was loaded, and its placement stays empty.
  MediationImpression imp{.auction_id = "auction-" + std::to_string(++auction_), .ad_network = "simulated",
                          .instance_id = "0", .instance_name = "Simulated", .ad_unit = "banner", .revenue = 0.001};
  queue_.Schedule(0, [this, imp] { Dispatch(MediationEvent::IMPRESSION_DATA_READY, {.impression = imp}); });
}

void RecordingMediationSdk::SetConsent(bool c) {
  // Being optional, the field tells consent never set from consent refused.
  consent = c;
  calls.push_back(c ? "SetConsent true" : "SetConsent false");
}
void RecordingMediationSdk::SetMetaData(const std::string& key, const std::string& value) {
  metadata[key] = value;
  calls.push_back("SetMetaData " + key + "=" + value);
}
void RecordingMediationSdk::SetSegment(const MediationSegment& s) {
  segment = s;
  calls.push_back("SetSegment");
}
void RecordingMediationSdk::LoadBanner(MediationBannerSize size, MediationBannerPosition position) {
  // Indexed by the enum's value, so the names must stay in the order of MediationBannerSize; SMART
  // is 2 and gives "LoadBanner SMART TOP" at the top.
  static const char* sizes[] = {"BANNER", "LARGE", "SMART"};
  calls.push_back(std::string("LoadBanner ") + sizes[static_cast<int>(size)] +
                  (position == MediationBannerPosition::TOP ? " TOP" : " BOTTOM"));
}
// Matches the whole line, so a test can check order by comparing indices: after Init k and
// SetSegment, "Init k" gives 0, "SetSegment" 1 and "Init" -1.
int RecordingMediationSdk::IndexOf(const std::string& line) const {
  auto it = std::find(calls.begin(), calls.end(), line);
  return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

}  // namespace kiln
