#pragma once
// A network service for hub tests: loads every ad at once, shows when asked (or throws or
// declines), and ends a show when the test says so. It records the pause flags it heard.
#include <stdexcept>
#include <vector>

#include "ads/ad_data.h"
#include "ads/ad_service.h"

namespace QuorvikTest {

class FakeAdService : public Quorvik::AdService {
 public:
  explicit FakeAdService(int id) : AdService(id) {}
  void Init() override { state = STATE_ENABLED; }
  bool LoadAd(const std::shared_ptr<Quorvik::AdData>& ad, const Quorvik::AdPreferences*) override {
    ++load_requests;
    if (ad->state != Quorvik::AdData::STATE_EMPTY) return false;
    if (throw_on_load) throw std::runtime_error("no network");
    if (load_mode == Load::kAtOnce) ad->SetLoaded();
    else if (load_mode == Load::kStartOnly) ad->SetStartedLoading();
    else if (load_mode == Load::kFail) ad->SetFailedToLoad();
    return true;
  }
  bool ShowAd(const std::shared_ptr<Quorvik::AdData>& ad) override {
    if (throw_on_show) throw std::runtime_error("network gone");
    if (decline) return false;
    AdService::ShowAd(ad);
    state = STATE_SHOWING_AD;
    shown.push_back(ad);
    ad->SetEmpty();
    return true;
  }
  // The network reports the end of the show.
  void EndShow(bool completed) { AdCompleted(completed); }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

  // How a load request is answered: loaded at once, started and never answered, failed.
  enum class Load { kAtOnce, kStartOnly, kFail };
  Load load_mode = Load::kAtOnce;
  bool decline = false, throw_on_show = false, throw_on_load = false;
  // The base frame step (the 5-second fail-safe) runs unless a test switches it off.
  bool fail_safe = true;
  void Update() override {
    if (fail_safe) AdService::Update();
  }
  int load_requests = 0;
  std::vector<std::shared_ptr<Quorvik::AdData>> shown;
  std::vector<bool> pauses;
};

}  // namespace QuorvikTest
