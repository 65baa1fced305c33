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
  void LoadAd(const std::shared_ptr<Quorvik::AdData>& ad) override {
    ++load_requests;
    if (ad->state == Quorvik::AdData::STATE_EMPTY && load_ads) ad->SetLoaded();
  }
  bool ShowAd(const std::shared_ptr<Quorvik::AdData>& ad) override {
    if (throw_on_show) throw std::runtime_error("network gone");
    if (decline) return false;
    state = STATE_SHOWING_AD;
    shown.push_back(ad);
    ad->SetEmpty();
    return true;
  }
  void EndShow(bool completed) {
    ad_completed = completed;
    state = STATE_ENABLED;
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

  bool load_ads = true, decline = false, throw_on_show = false;
  int load_requests = 0;
  std::vector<std::shared_ptr<Quorvik::AdData>> shown;
  std::vector<bool> pauses;
};

}  // namespace QuorvikTest
