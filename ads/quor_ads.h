#pragma once
// QuorAds: the game's only door to the maker's ad client. Class-wide state, one set per
// process: the native bridge (the Android one where the simulated or real Android environment
// is, else the no-op bridge), the initialised flag and its one-shot completion, and one handler
// list per client notification. The facade component sits on a persistent kit object; that
// object's name is the receiver the library addresses its messages to.
//
// Forwarding: settings go to the bridge at once; loading, showing and the panel only after Init
// (dropped before); filters and the target campaign wait for Init and then forward, in the
// order they began to wait; their results are Pending values completed on the main thread.
// The waits have no time-out: when Init never succeeds they stay pending.
#include <memory>
#include <string>
#include <vector>

#include "ads/interface_native_bridge.h"
#include "ads/quor_ads_event.h"
#include "engine/android/named_messages.h"
#include "engine/core/pending.h"
#include "engine/core/ref.h"
#include "engine/platform/handler_list.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

// The name under which the kit expects the facade's object.
inline constexpr const char* QUOR_ADS_OBJECT_NAME = "Quorvik";

namespace Ads {

class QuorAds : public kiln::MonoBehaviour, public kiln::MessageReceiver {
  KILN_COMPONENT(QuorAds, kiln::MonoBehaviour)

 public:
  using Handlers = kiln::HandlerList<const QuorAdsEvent&>;

  // The message receivers: name, the notification, its handler list.
  struct Receiver {
    const char* name;
    QuorAdsEvent::eventId id;
    Handlers* event;
  };
  static const std::vector<Receiver>& Receivers();
  // The handler list of a notification; nullptr for PODUCTION_APP_ID_REQUEST.
  static Handlers* EventOf(QuorAdsEvent::eventId id);

  // One handler list per notification. They are never destroyed, so that services
  // unsubscribing while the process exits still find them.
  static inline Handlers& OnInterstitialLoaded = *new Handlers;
  static inline Handlers& OnInterstitialOpened = *new Handlers;
  static inline Handlers& OnInterstitialClicked = *new Handlers;
  static inline Handlers& OnInterstitialClosed = *new Handlers;
  static inline Handlers& OnInterstitialNoFill = *new Handlers;
  static inline Handlers& OnInterstitialError = *new Handlers;
  static inline Handlers& OnInterstitialVideoLoaded = *new Handlers;
  static inline Handlers& OnInterstitialVideoOpened = *new Handlers;
  static inline Handlers& OnInterstitialVideoClosed = *new Handlers;
  static inline Handlers& OnInterstitialVideoCompleted = *new Handlers;
  static inline Handlers& OnInterstitialVideoClicked = *new Handlers;
  static inline Handlers& OnInterstitialVideoNoFill = *new Handlers;
  static inline Handlers& OnInterstitialVideoError = *new Handlers;
  static inline Handlers& OnRewardedVideoLoaded = *new Handlers;
  static inline Handlers& OnRewardedVideoOpened = *new Handlers;
  static inline Handlers& OnRewardedVideoClosed = *new Handlers;
  static inline Handlers& OnRewardedVideoCompleted = *new Handlers;
  static inline Handlers& OnRewardedVideoClicked = *new Handlers;
  static inline Handlers& OnRewardedVideoNoFill = *new Handlers;
  static inline Handlers& OnRewardedVideoError = *new Handlers;
  static inline Handlers& OnPlayableLoaded = *new Handlers;
  static inline Handlers& OnPlayableOpened = *new Handlers;
  static inline Handlers& OnPlayableClosed = *new Handlers;
  static inline Handlers& OnPlayableCompleted = *new Handlers;
  static inline Handlers& OnPlayableClicked = *new Handlers;
  static inline Handlers& OnPlayableNoFill = *new Handlers;
  static inline Handlers& OnPlayableError = *new Handlers;
  static inline Handlers& OnPanelLoaded = *new Handlers;
  static inline Handlers& OnPanelShow = *new Handlers;
  static inline Handlers& OnPanelClick = *new Handlers;
  static inline Handlers& OnPanelNoFill = *new Handlers;
  static inline Handlers& OnPanelError = *new Handlers;
  static inline Handlers& OnConversionModelUpdate = *new Handlers;

  static inline bool is_initialized = false;
  static inline std::shared_ptr<kiln::Pending<bool>> initialization_completion = kiln::Pending<bool>::Make();

  static QuorAds* instance() { return instance_.get(); }
  // The bridge, made at the first use for the platform; nullptr once the facade has none.
  static InterfaceNativeBridge* quorAds();

  void Awake() override;
  bool ReceiveMessage(const std::string& method, const std::string& text) override;

  static void InitNativeBridge();
  static void Init();
  static QuorAdsEvent parseEvent(QuorAdsEvent::eventId id, const std::string& message) { return {id, message}; }
  // A message of the native library for the notification `id` (what each receiver does).
  static void Receive(QuorAdsEvent::eventId id, const std::string& message);

  static void SetDebugMode(bool enabled);
  static void SetCacheIdleTimeout(int value);
  static void SetCacheFailedTimeout(int value);
  static void SetCacheHandleTimeout(int value);
  static void SetConnectionSpeedLimit(int value);
  static void SetConnectionTimeout(int value);
  static void SetSpeedTestPacketUrl(const std::string& url);
  static void SetSpeedTestPacketSize(int value);
  static void SetVastUrl(const std::string& url);
  static void initSharedData(const std::string& suite_name);
  static void AddFilter(const std::string& filter);
  static void RemoveFilter(const std::string& filter);
  static std::shared_ptr<kiln::Pending<std::vector<std::string>>> GetFilters();
  static void SetTargetAdCampaign(const std::string& campaign_id);
  static std::shared_ptr<kiln::Pending<std::string>> GetTargetAdCampaign();
  static std::optional<ConversionModel> GetConversionModel();
  static void SetCacheStaticLimit(int value);
  static void SetCacheVideoLimit(int value);
  static void SetCachePanelLimit(int value);
  static void SetAutoCacheStaticState(bool enabled);
  static void SetAutoCacheVideoState(bool enabled);
  static void SetAutoCachePanelState(bool enabled);
  static void LoadInterstitial();
  static void ShowInterstitial();
  static void LoadInterstitialVideo();
  static void ShowInterstitialVideo();
  static void InterstitialVideoDuration(int duration);
  static void LoadRewardedVideo();
  static void ShowRewardedVideo();
  static void SetCloseableVideo(bool closeable);
  static void LoadPlayable();
  static void ShowPlayable();
  static void LoadPanel();
  // Shows the panel at the ad hub's current panel offset.
  static void ShowPanel(bool animated);
  static void HidePanel(bool animated);
  static void SetCampaignCappingState(bool enabled);
  static void SetCreativeCappingState(bool enabled);
  static void SetGameCappingState(bool enabled);
  static void SetCampaignInRowCappingState(bool enabled);
  static void SetCreativeInRowCappingState(bool enabled);
  static void SetGameInRowCappingState(bool enabled);
  static void SetCampaignMaxLoadsCappingState(bool enabled);
  static void SetCreativeMaxLoadsCappingState(bool enabled);
  static void SetGameMaxLoadsCappingState(bool enabled);
  static void SetCampaignsCappedByAdType(bool enabled);
  static void SetCreativeCappedByAdType(bool enabled);
  static void SetGamesCappedByAdType(bool enabled);
  static void SetCampaignsInRowLimit(int limit);
  static void SetCreativeInRowLimit(int limit);
  static void SetGameInRowLimit(int limit);
  static void SetCappingPerCampaign(int limit);
  static void SetCappingPerCreative(int limit);
  static void SetCappingPerGame(int limit);
  static void Print(const std::string& tag, const std::string& message);
  static void TrackInstall();
  static void SetInstallTrackingUrl(const std::string& url);
  static void SetAttributionEnabled(bool enabled);

  // Tests: this bridge behind the facade (nullptr: no bridge at all), and the process start.
  static void SetBridgeForTests(std::unique_ptr<InterfaceNativeBridge> bridge);
  static void ResetForTests();

 private:
  static void setEventCallbacks();
  // Runs `op` once the client is initialised (at once when it is); a failure is logged.
  static void WhenInitialized(const char* what, std::function<void()> op);

  static inline std::unique_ptr<InterfaceNativeBridge> bridge_;
  static inline bool bridge_made_ = false;
  static inline kiln::Ref<QuorAds> instance_;
};

}  // namespace Ads
}  // namespace Quorvik
