#pragma once
// QuorAdsWrapper: the ad network service of the maker's own ad client (id 17). It starts the
// client through the QuorAds facade with its settings from the remote configuration, maps the
// hub's loads and shows of the five ad types onto the facade, turns the client's notifications
// into ad states, completions and tracking calls, and adds the client's tab to the tester
// console. It logs to the client's SDK log (service 0).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_service.h"
#include "ads/conversion_model.h"
#include "ads/impression_data.h"
#include "ads/quor_ads_event.h"
#include "engine/platform/handler_list.h"
#include "engine/routine/routine.h"

namespace Quorvik::Ads {

class QuorAdsWrapper : public AdService {
 public:
  static inline std::string shared_data_name = "group.com.quorvik.shared";
  static inline const std::string CONSOLE_TAB_NAME = "QuorAds";
  static inline const std::string CONSOLE_TAB_RESOURCE = "Prefabs/DebugConsole_ContentQuorAds";
  // Raised with the client's model when it reports a new one.
  static inline kiln::HandlerList<const ConversionModel&> ConversionModelUpdatedEvent;

  QuorAdsWrapper();
  ~QuorAdsWrapper() override;

  bool completed = false;

  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences* preferences) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void HidePanelAd(bool animated) override;

  std::optional<ImpressionData> GetImpressionData(const std::string& type) const;
  // Looks for the console up to `attempts` times, 1 s of real time apart, then adds the tab.
  void AddDebugConsoleTab(int attempts);

 private:
  void PushSettings();
  void Subscribe();
  void OnEvent(const QuorAdsEvent& e);
  // An error of the four full-screen kinds: a time-out is left to the hub; another error ends
  // the show in progress of that kind as not watched.
  void OnError(const std::string& kind, const std::string& type, const std::string& message);
  void Opened(const std::string& kind, const std::string& type, bool completes);
  void Closed(const std::string& kind, const std::string& type);
  static kiln::Routine ConsoleTabRoutine(std::weak_ptr<AdService> self, int attempts);
  void Log(const std::string& message) const;

  std::vector<std::pair<QuorAdsEvent::eventId, int>> subscriptions_;
};

}  // namespace Quorvik::Ads
