/*
 * Runs interstitials and rewarded videos of one ad SDK, turning the key of each ad into numeric
 * placement ids. Init takes hold of the SDK only when a network key is set; a null sdk_ is what
 * keeps LoadAd, ShowAd and Update away from it otherwise. LoadAd requests a randomly drawn id and
 * ShowAd plays the first id with an ad ready, while the outcome of both comes back through OnEvent
 * as Update polls the SDK. The fields state and completed carry a show from ShowAd to its closing
 * event, which reports whether it counts as completed.
 */
#include "ads/kid_safe_network3_wrapper.h"

#include <charconv>
#include <stdexcept>

#include "ads/ad_data.h"
#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/sdk_debug.h"
#include "engine/core/random.h"
#include "engine/platform/debug.h"

namespace Quorvik {

using kiln::KidSafe3Event;
using kiln::KidSafe3Kind;

namespace {
constexpr auto LOG_SERVICE = SDKDebug::ServiceName::KidSafeNetwork3;

// Keeps empty pieces: "12;;7" gives "12", "" and "7", and a trailing separator adds one more empty
// piece. Empty text gives no pieces at all, which is how SelectKeyForLoad recognises an ad without
// ids.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == sep) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// Leaves kind unset when it returns false, so callers must return before reading it.
bool KindOf(const std::string& type, KidSafe3Kind& kind) {
  if (type == AdData::TYPE_INTERSTITIAL) kind = KidSafe3Kind::INTERSTITIAL;
  else if (type == AdData::TYPE_VIDEO) kind = KidSafe3Kind::VIDEO;
  else return false;
  return true;
}
}  // namespace

KidSafeNetwork3Wrapper::KidSafeNetwork3Wrapper() : AdService(SERVICE_KID_SAFE_NETWORK_3) { completed = false; }

void KidSafeNetwork3Wrapper::Log(const std::string& message) const {
  SDKDebug::Log(LOG_SERVICE, std::string(LOG_LABEL) + ": " + message);
}

// The age flag is read once here, so app_key keeps the choice made at this call, while Placements
// reads the flag anew each time.
void KidSafeNetwork3Wrapper::SetData(const AppConfigAdNetwork& record) {
  AdService::SetData(record);
  app_key = AdServices::age_over_kids_protection_limit ? record.settings.key1_no_comp : record.settings.key1;
}

void KidSafeNetwork3Wrapper::Init() {
  SDKDebug::InitDebugService(LOG_SERVICE);
  Log("start");
  // The key only switches the network on; the SDK does not take it.
  if (app_key.empty()) {
    Log("no key, the network stays off");
    return;
  }
  sdk_ = kiln::KidSafeNetwork3Sdk::Current();
  sdk_->Start(true);
  for (KidSafe3Kind kind : {KidSafe3Kind::INTERSTITIAL, KidSafe3Kind::VIDEO}) {
    sdk_->SetProduction(kind);
    sdk_->SetTestMode(kind, false);
    sdk_->SetLandscape(kind);
    if (kind == KidSafe3Kind::VIDEO)
      sdk_->SetVideoCloseButton(AppConfig::settings.kidsafe3_skipable_ads ? kiln::KidSafe3CloseButton::WITH_WARNING
                                                                           : kiln::KidSafe3CloseButton::NONE);
    // The type is copied into the callback because OnEvent works with the ad type string, not with
    // the SDK's kind. The callback also holds this, so the wrapper must outlive its use by the
    // SDK.
    const std::string type = kind == KidSafe3Kind::VIDEO ? AdData::TYPE_VIDEO : AdData::TYPE_INTERSTITIAL;
    sdk_->SetCallback(kind, [this, type](int id, KidSafe3Event e) { OnEvent(type, id, e); });
  }
  state = STATE_ENABLED;
}

std::vector<int> KidSafeNetwork3Wrapper::ParseStringArrToIntArr(const std::vector<std::string>& texts) {
  std::vector<int> out;
  out.reserve(texts.size());
  for (const std::string& text : texts) {
    // from_chars does not skip leading blanks and stops at trailing ones, so both are cut first: "
    // 42 " has its first digit at 1 and its last at 2, giving substr(1, 2).
    const size_t first = text.find_first_not_of(" \t");
    const std::string t = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    int value = 0;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    // The whole text must be consumed: "12a" stops at the letter and gives 0. Empty text, a
    // leading plus sign and a number too large for int give 0 as well, so the result has one entry
    // for each text, in the same order.
    out.push_back(ec == std::errc() && ptr == end ? value : 0);
  }
  return out;
}

std::vector<int> KidSafeNetwork3Wrapper::Placements(const AdData& ad) const {
  return ParseStringArrToIntArr(Split(AdServices::age_over_kids_protection_limit ? ad.key_no_comp : ad.key, ';'));
}

int KidSafeNetwork3Wrapper::SelectKeyForLoad(const AdData& ad) const {
  const std::vector<int> ids = Placements(ad);
  if (ids.empty()) throw std::invalid_argument("no placement ids in the ad's key");
  // The index relies on Range leaving out its upper bound: three ids need a draw of 0, 1 or 2.
  return ids[kiln::Random::Range(0, static_cast<int>(ids.size()))];
}

// The order of ids in the key sets the priority here. The id drawn at load time is not remembered,
// so an ad loaded earlier under another listed id can be the one played.
int KidSafeNetwork3Wrapper::SelectKeyForShow(const AdData& ad) const {
  KidSafe3Kind kind;
  if (!sdk_ || !KindOf(ad.type, kind)) return 0;
  for (int id : Placements(ad))
    if (sdk_->HasAd(kind, id)) return id;
  return 0;
}

// Without a configured rate there is no impression, and OnEvent then tracks the show with a null
// one.
std::optional<ImpressionData> KidSafeNetwork3Wrapper::GetAdImpression(const std::string& type) const {
  double rate = 0;
  if (!TryGetImpressionRate(type, rate)) return std::nullopt;
  ImpressionData data;
  data.ad_platform = PLATFORM_LABEL;
  data.ad_format = type;
  data.currency = "USD";
  data.value = rate;
  return data;
}

bool KidSafeNetwork3Wrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences*) {
  if (!ad || ad->state != AdData::STATE_EMPTY || !sdk_) return false;
  KidSafe3Kind kind;
  if (!KindOf(ad->type, kind)) return false;
  try {
    const int id = SelectKeyForLoad(*ad);
    Log("load " + ad->type + " " + std::to_string(id));
    sdk_->Load(kind, id);
    ad->SetStartedLoading();
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("KidSafeNetwork3Wrapper.LoadAd: ") + e.what());
    return false;
  }
}

bool KidSafeNetwork3Wrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  AdService::ShowAd(ad);
  KidSafe3Kind kind;
  if (!ad || !sdk_ || !KindOf(ad->type, kind)) return false;
  try {
    const int id = SelectKeyForShow(*ad);
    if (!sdk_->HasAd(kind, id)) {
      Log("no " + ad->type + " to show");
      // LoadAd accepts only empty ads, so this lets the ad be requested again.
      ad->SetEmpty();
      return false;
    }
    Log("play " + ad->type + " " + std::to_string(id));
    sdk_->Play(kind, id);
    // ENDED, CLOSED and FAILED_TO_SHOW act only in this state. Events are delivered from Update,
    // so it is in place before they are handled.
    state = STATE_SHOWING_AD;
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("KidSafeNetwork3Wrapper.ShowAd: ") + e.what());
    return false;
  }
}

void KidSafeNetwork3Wrapper::OnEvent(const std::string& type, int id, KidSafe3Event event) {
  const std::string where = type + " " + std::to_string(id);
  switch (event) {
    case KidSafe3Event::LOADED:
      Log(where + " loaded");
      SetAdLoaded("", type);
      TrackEvent(EVENT_LOADED, location_showing.get(), type, nullptr);
      break;
    case KidSafe3Event::EMPTY:
      Log(where + " empty");
      SetAdEmpty("", type);
      break;
    case KidSafe3Event::FAILED_TO_LOAD:
      Log(where + " failed to load");
      SetAdEmpty("", type);
      break;
    case KidSafe3Event::ALREADY_LOADED:
      Log(where + " already loaded");
      SetAdLoaded("", type);
      break;
    case KidSafe3Event::SHOWN: {
      Log(where + " shown");
      const auto impression = GetAdImpression(type);
      AdStarted();
      // An interstitial counts as completed once shown. A video starts at false and turns true
      // only on ENDED, so closing it earlier reports false.
      completed = type == AdData::TYPE_INTERSTITIAL;
      TrackEvent(EVENT_SHOW, location_showing.get(), type, impression ? &*impression : nullptr);
      break;
    }
    case KidSafe3Event::FAILED_TO_SHOW:
      Log(where + " failed to show");
      if (state == STATE_SHOWING_AD) AdCompleted(false);
      break;
    case KidSafe3Event::CLICKED:
      Log(where + " clicked");
      TrackEvent(EVENT_CLICK, location_showing.get(), type, nullptr);
      break;
    case KidSafe3Event::ENDED:
      Log(where + " ended");
      if (state == STATE_SHOWING_AD && type == AdData::TYPE_VIDEO) completed = true;
      break;
    case KidSafe3Event::CLOSED:
      Log(where + " closed");
      if (state != STATE_SHOWING_AD) break;
      AdCompleted(completed);
      TrackEvent(EVENT_FINISHED, location_showing.get(), type, nullptr);
      SetAdEmpty("", type);
      break;
  }
}

// Events are handled before the base update, which therefore sees the states they have set.
void KidSafeNetwork3Wrapper::Update() {
  if (sdk_) sdk_->Poll();
  AdService::Update();
}

}  // namespace Quorvik
