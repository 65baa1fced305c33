/*
 * Simulates a Java ad client library behind a registered class table. Each static Java call passes
 * through a lambda to the installed back end, whose Call picks a branch by method name.
 * Registration calls store a receiver and message names per ad kind, and Notify later uses them to
 * turn an event word into a named message. Loads fill a per-kind cache after a delay, and
 * full-screen shows consume it, schedule their own ending and report through the same Notify.
 * State sits behind one non-recursive mutex, so the code releases it before calling a helper that
 * locks it again. Loads and shows have an effect only after "init".
 */
#include "engine/android/ad_client_library.h"

#include <algorithm>
#include <functional>

#include "engine/android/named_messages.h"
#include "engine/platform/tasks.h"
#include "engine/routine/time.h"
#include "engine/sdk/backend_slot.h"

namespace kiln::android {

namespace {

BackendSlot<AdClientLibrary, SimulatedAdClientLibrary> slot;

// Runs `fn` on the main thread once `due` (engine real time) has come.
void PostWhenDue(double due, std::function<void()> fn) {
  // Polls rather than sleeps: each run checks the clock and posts itself again until due, so a
  // load at time 10 with delay 2 answers in the first run at or after 12. The lambda is mutable
  // because fn is moved on into the next post.
  MainThread::Post([due, fn = std::move(fn)]() mutable {
    if (Time::realtimeSinceStartupAsDouble() >= due) fn();
    else PostWhenDue(due, std::move(fn));
  });
}

// Null and any other non-string value become an empty string, which Notify later treats as nothing
// registered.
std::string Text(const JValue& v) {
  auto* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

// Texts come out in quotes, so the string "30" and the number 30 stay distinct. An offset with x 3
// and y -5 reads AdOffset(3, -5), and a field that holds no int prints as "?".
std::string DescribeArg(const JValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (auto* o = std::get_if<std::shared_ptr<JavaObjectState>>(&v); o && *o && (*o)->className() == AD_OFFSET_CLASS) {
    auto num = [&](const char* f) {
      JValue x = (*o)->Get(f);
      auto* i = std::get_if<int32_t>(&x);
      return i ? std::to_string(*i) : std::string("?");
    };
    return "AdOffset(" + num("x") + ", " + num("y") + ")";
  }
  return Describe(v);
}

// The events of each kind in the order its registration call names them.
const std::vector<std::string> STATIC_EVENTS = {"loaded", "opened", "clicked", "closed", "nofill", "error"};
// Position matters, because Notify pairs word i with registered name i. Here "completed" is fourth
// and "clicked" fifth, whereas the static list has "clicked" third, so swapping the lists would
// deliver events under the wrong names.
const std::vector<std::string> VIDEO_EVENTS = {"loaded", "opened", "closed", "completed", "clicked", "nofill", "error"};
const std::vector<std::string> PANEL_EVENTS = {"loaded", "show", "click", "nofill", "error"};

struct Signature {
  const char* name;
  std::vector<JType> args;
  JType result;
};

// The event setters take one receiver plus one name per event word: 7 strings for the six static
// events, 8 for the seven video events, 6 for the five panel events. A new event word needs both
// its list and its count changed.
std::vector<Signature> Signatures() {
  using T = JType;
  const T O = T::Object, B = T::Bool, I = T::Int, S = T::String;
  std::vector<Signature> list = {
      {"init", {O}, T::Void},
      {"setDebugMode", {B}, T::Void},
      {"setSpeedTestPacketUrl", {S}, T::Void},
      {"setVastUrl", {S}, T::Void},
      {"addFilter", {S}, T::Void},
      {"removeFilter", {S}, T::Void},
      {"getFilters", {}, T::Object},
      {"setTargetAdCampaign", {S}, T::Void},
      {"getTargetAdCampaign", {}, T::String},
      {"getConversionModelJson", {}, T::String},
      {"loadInterstitial", {O}, T::Void},
      {"showInterstitial", {O}, T::Void},
      {"loadInterstitialVideo", {O}, T::Void},
      {"showInterstitialVideo", {O}, T::Void},
      {"loadRewardedVideo", {O}, T::Void},
      {"showRewardedVideo", {O}, T::Void},
      {"loadPlayable", {O}, T::Void},
      {"showPlayable", {O}, T::Void},
      {"loadPanel", {O, O}, T::Void},
      {"showPanel", {O, O, B, O}, T::Void},
      {"hidePanel", {O, O, B}, T::Void},
      {"setCloseableVideo", {B}, T::Void},
      {"print", {S, S}, T::Void},
      {"setInstallTrackingUrl", {S}, T::Void},
      {"setAttributionEnabled", {B}, T::Void},
      {"setStaticEvents", std::vector<T>(7, S), T::Void},
      {"setVideoInterstitialEvents", std::vector<T>(8, S), T::Void},
      {"setVideoEvents", std::vector<T>(8, S), T::Void},
      {"setPlayableEvents", std::vector<T>(8, S), T::Void},
      {"setPanelEvents", std::vector<T>(6, S), T::Void},
      {"setProductionAppIdRequest", {S, S}, T::Void},
      {"setConversionModelUpdate", {S, S}, T::Void},
      {"setIsCappingEnabled", {B}, T::Void},
      {"getIsCappingEnabled", {}, T::Bool},
      {"setProductionAppId", {S}, T::Void},
      {"setPlatformName", {S}, T::Void},
  };
  // These int setters and the bool setters below have no branch of their own in Call; they end in
  // its last one, which keeps the value as text under the method name.
  for (const char* n : {"setCacheIdleTimeout", "setCacheFailedTimeout", "setCacheHandleTimeout", "setConnectionSpeedLimit",
                        "setConnectionTimeout", "setSpeedTestPacketSize", "setCacheStaticLimit", "setCacheVideoLimit",
                        "setCachePanelLimit", "interstitialVideoDuration", "setCampaignsInRowLimit", "setCreativeInRowLimit",
                        "setGameInRowLimit", "setCappingPerCampaign", "setCappingPerCreative", "setCappingPerGame"})
    list.push_back({n, {I}, T::Void});
  for (const char* n : {"setAutoCacheStaticState", "setAutoCacheVideoState", "setAutoCachePanelState",
                        "setCampaignCappingState", "setCreativeCappingState", "setGameCappingState",
                        "setCampaignInRowCappingState", "setCreativeInRowCappingState", "setGameInRowCappingState",
                        "setCampaignMaxLoadsCappingState", "setCreativeMaxLoadsCappingState", "setGameMaxLoadsCappingState",
                        "setCampaignsCappedByAdType", "setCreativeCappedByAdType", "setGamesCappedByAdType"})
    list.push_back({n, {B}, T::Void});
  return list;
}

// A string array as the library returns it: an object of class "java.lang.String[]" read with
// "length"() and "get"(index).
JValue StringArray(const std::vector<std::string>& items) {
  // Elements are kept as fields named by their index: {"a", "b"} gives length 2, "0" = "a" and "1"
  // = "b". The "get" method registered below depends on this naming.
  auto array = std::make_shared<JavaObjectState>(STRING_ARRAY_CLASS);
  array->Set("length", static_cast<int32_t>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) array->Set(std::to_string(i), items[i]);
  return array;
}

bool RegisterClasses() {
  auto cls = std::make_shared<JavaClassDef>(AD_CLIENT_LIBRARY_CLASS);
  // One object is made here and captured, so every getInstance call returns the same instance.
  auto instance = std::make_shared<JavaObjectState>(AD_CLIENT_LIBRARY_CLASS);
  cls->StaticMethod("getInstance", {JType::Object}, JType::Object, [instance](const JArgs& a) -> JValue {
    if (std::holds_alternative<std::monostate>(a[0])) throw JavaException("java.lang.NullPointerException: activity");
    return instance;
  });
  for (const Signature& s : Signatures()) {
    // The name is copied because the signature list is a temporary that ends with the loop, while
    // the lambda lives on. Current() is asked at call time, so a back end set later receives calls
    // without registering again.
    std::string name = s.name;
    cls->StaticMethod(name, s.args, s.result, [name](const JArgs& a) { return AdClientLibrary::Current()->Call(name, a); });
  }
  AndroidEnvironment::RegisterClass(cls);
  auto array = std::make_shared<JavaClassDef>(STRING_ARRAY_CLASS);
  array->Method("length", {}, JType::Int, [](JavaObjectState& self, const JArgs&) { return self.Get("length"); })
      .Method("get", {JType::Int}, JType::String, [](JavaObjectState& self, const JArgs& a) {
        const int32_t i = std::get<int32_t>(a[0]);
        // Bounds are checked by field presence: for two elements, index 2 or -1 finds no such
        // field and throws, as a Java array would.
        if (!self.Has(std::to_string(i))) throw JavaException("java.lang.ArrayIndexOutOfBoundsException: " + std::to_string(i));
        return self.Get(std::to_string(i));
      });
  AndroidEnvironment::RegisterClass(array);
  auto offset = std::make_shared<JavaClassDef>(AD_OFFSET_CLASS);
  offset->Field("x", JType::Int, int32_t{0}).Field("y", JType::Int, int32_t{0});
  AndroidEnvironment::RegisterClass(offset);
  return true;
}

// Exists only for its initializer, which registers the classes during static initialization,
// without an explicit call from elsewhere.
[[maybe_unused]] const bool registered = RegisterClasses();

}  // namespace

std::shared_ptr<AdClientLibrary> AdClientLibrary::Current() { return slot.Current(); }
void AdClientLibrary::Set(std::shared_ptr<AdClientLibrary> library) { slot.Set(std::move(library)); }

// Only the cache is shared: a load of either video kind lets either be shown, and showing one uses
// up the ad for both. Registrations and load answers stay under the kind's own name.
std::string SimulatedAdClientLibrary::CacheOf(const std::string& kind) {
  return kind == KIND_INTERSTITIAL_VIDEO ? KIND_VIDEO : kind;
}

// The first argument is the receiver and the rest are message names in event order. Registering a
// kind again replaces its receiver and all its names.
void SimulatedAdClientLibrary::Register(const std::string& kind, const std::vector<std::string>& events, const JArgs& args) {
  std::lock_guard lock(mutex_);
  Registration r;
  r.receiver = Text(args[0]);
  for (size_t i = 1; i < args.size(); ++i) r.names.push_back(Text(args[i]));
  registrations_[kind] = std::move(r);
  event_names_[kind] = events;
}

bool SimulatedAdClientLibrary::Notify(const std::string& kind, const std::string& event, const std::string& text) {
  // Copied out under the lock so that Send runs after its release; a handler calling back into the
  // library while the lock was held would block on it.
  std::string receiver, name;
  {
    std::lock_guard lock(mutex_);
    auto r = registrations_.find(kind);
    auto e = event_names_.find(kind);
    if (r == registrations_.end() || e == event_names_.end()) return false;
    // For the video kind, "completed" is word 3 and so picks names[3], the fifth argument of the
    // registration call. An unknown event, or a list too short to reach it, leaves the name empty
    // and the result false.
    for (size_t i = 0; i < e->second.size() && i < r->second.names.size(); ++i)
      if (e->second[i] == event) name = r->second.names[i];
    receiver = r->second.receiver;
  }
  if (name.empty() || receiver.empty()) return false;
  NamedMessages::Send(receiver, name, text);
  return true;
}

void SimulatedAdClientLibrary::Load(const std::string& kind) {
  LoadAnswer answer;
  double delay;
  {
    std::lock_guard lock(mutex_);
    if (!initialized_) return;  // the library ignores loads before init
    auto a = answers_.find(kind);
    // A kind without a set answer is filled.
    answer = a == answers_.end() ? LoadAnswer::Fill : a->second;
    delay = delay_;
  }
  // The answer and delay are fixed when the load is made, so later settings don't alter a load
  // under way. The weak pointer keeps a pending answer from prolonging the library's life; the
  // object must be owned by a shared_ptr, or the lock fails and no answer comes.
  PostWhenDue(Time::realtimeSinceStartupAsDouble() + delay, [weak = weak_from_this(), kind, answer] {
    auto self = weak.lock();
    if (!self) return;  // the library was replaced meanwhile
    self->Answer(kind, answer);
  });
}

void SimulatedAdClientLibrary::Answer(const std::string& kind, LoadAnswer answer) {
  {
    switch (answer) {
      case LoadAnswer::Fill: {
        {
          // The cache is filled before "loaded" goes out, so a handler that shows the ad at once
          // finds it. The inner scope ends the lock first because Notify takes it again.
          std::lock_guard lock(mutex_);
          cache_[CacheOf(kind)] = true;
        }
        Notify(kind, "loaded", kind);
        break;
      }
      case LoadAnswer::NoFill: Notify(kind, "nofill", kind); break;
      case LoadAnswer::Error: Notify(kind, "error", "LOAD_ERROR: the ad server answered 500"); break;
      // A timeout arrives as the same "error" event as a server failure; only the leading
      // TIMEOUT_ERROR in the text tells them apart.
      case LoadAnswer::Timeout: Notify(kind, "error", std::string(TIMEOUT_ERROR) + ": no answer from the ad server"); break;
    }
  }
}

void SimulatedAdClientLibrary::Show(const std::string& kind) {
  bool ready;
  bool watched;
  double seconds;
  {
    std::lock_guard lock(mutex_);
    ready = initialized_ && cache_[CacheOf(kind)];
    // Showing uses up the ad, so a second show without another load gets the error below, with no
    // "opened" or "closed".
    if (ready) cache_[CacheOf(kind)] = false;
    watched = watch_to_end_;
    seconds = show_seconds_;
  }
  if (!ready) {
    Notify(kind, "error", "SHOW_ERROR: no ad loaded");
    return;
  }
  Notify(kind, "opened", kind);
  // Playables count as video here too, so they also send "completed" when watched.
  const bool video = kind != KIND_INTERSTITIAL;
  // Whether the ad is watched to its end and how long it lasts are taken at opening. "completed"
  // goes out before "closed".
  PostWhenDue(Time::realtimeSinceStartupAsDouble() + seconds, [weak = weak_from_this(), kind, video, watched] {
    auto self = weak.lock();
    if (!self) return;
    if (video && watched) self->Notify(kind, "completed", kind);
    self->Notify(kind, "closed", kind);
  });
}

JValue SimulatedAdClientLibrary::Call(const std::string& method, const JArgs& args) {
  {
    // Checked before anything changes, so a failing "init" leaves the library uninitialized and a
    // failing load schedules nothing.
    std::lock_guard lock(mutex_);
    if (auto f = failures_.find(method); f != failures_.end()) throw JavaException(f->second);
  }
  if (method == "init") {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    return {};
  }
  // Register, Load and Show lock for themselves, so these branches must not hold the mutex when
  // they call them.
  if (method == "setStaticEvents") Register(KIND_INTERSTITIAL, STATIC_EVENTS, args);
  else if (method == "setVideoInterstitialEvents") Register(KIND_INTERSTITIAL_VIDEO, VIDEO_EVENTS, args);
  else if (method == "setVideoEvents") Register(KIND_VIDEO, VIDEO_EVENTS, args);
  else if (method == "setPlayableEvents") Register(KIND_PLAYABLE, VIDEO_EVENTS, args);
  else if (method == "setPanelEvents") Register(KIND_PANEL, PANEL_EVENTS, args);
  else if (method == "setConversionModelUpdate") Register("conversion", {"updated"}, args);
  else if (method == "setProductionAppIdRequest") Register("production_app_id", {"request"}, args);
  else if (method == "loadInterstitial") Load(KIND_INTERSTITIAL);
  else if (method == "loadInterstitialVideo") Load(KIND_INTERSTITIAL_VIDEO);
  else if (method == "loadRewardedVideo") Load(KIND_VIDEO);
  else if (method == "loadPlayable") Load(KIND_PLAYABLE);
  else if (method == "loadPanel") Load(KIND_PANEL);
  else if (method == "showInterstitial") Show(KIND_INTERSTITIAL);
  else if (method == "showInterstitialVideo") Show(KIND_INTERSTITIAL_VIDEO);
  else if (method == "showRewardedVideo") Show(KIND_VIDEO);
  else if (method == "showPlayable") Show(KIND_PLAYABLE);
  else if (method == "showPanel") {
    bool shown;
    {
      // Unlike Show, this leaves the cache filled and schedules no close: a panel can be hidden
      // and shown again after one load, and stays until "hidePanel".
      std::lock_guard lock(mutex_);
      shown = initialized_ && cache_[KIND_PANEL];
      panel_shown_ = panel_shown_ || shown;
    }
    if (shown) Notify(KIND_PANEL, "show", KIND_PANEL);
    else Notify(KIND_PANEL, "error", "SHOW_ERROR: no panel loaded");
  } else if (method == "hidePanel") {
    std::lock_guard lock(mutex_);
    panel_shown_ = false;
  } else if (method == "addFilter") {
    std::lock_guard lock(mutex_);
    const std::string f = Text(args[0]);
    // Adding a filter twice keeps one entry, in its first position.
    if (std::find(filters_.begin(), filters_.end(), f) == filters_.end()) filters_.push_back(f);
  } else if (method == "removeFilter") {
    std::lock_guard lock(mutex_);
    std::erase(filters_, Text(args[0]));
  } else if (method == "getFilters") {
    std::lock_guard lock(mutex_);
    if (filters_null_) return {};
    return StringArray(filters_);
  } else if (method == "setTargetAdCampaign") {
    std::lock_guard lock(mutex_);
    target_campaign_ = Text(args[0]);
  } else if (method == "getTargetAdCampaign") {
    std::lock_guard lock(mutex_);
    if (target_null_) return {};
    return target_campaign_;
  } else if (method == "getConversionModelJson") {
    std::lock_guard lock(mutex_);
    return conversion_json_;
  } else if (method == "getIsCappingEnabled") {
    std::lock_guard lock(mutex_);
    // Capping counts as enabled until it is set to false, since an unset entry is empty text and
    // differs from "false".
    return settings_["setIsCappingEnabled"] != "false";
  } else if (!args.empty()) {
    std::lock_guard lock(mutex_);
    // Only the first argument is kept, so "print" stores its first text alone. A later call of the
    // same setter overwrites the value.
    settings_[method] = DescribeArg(args[0]);
  }
  return {};
}

void SimulatedAdClientLibrary::SetLoadAnswer(const std::string& kind, LoadAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_[kind] = answer;
}
void SimulatedAdClientLibrary::SetAnswerDelay(double seconds) {
  std::lock_guard lock(mutex_);
  delay_ = seconds;
}
void SimulatedAdClientLibrary::SetWatchToEnd(bool watched) {
  std::lock_guard lock(mutex_);
  watch_to_end_ = watched;
}
void SimulatedAdClientLibrary::SetShowSeconds(double seconds) {
  std::lock_guard lock(mutex_);
  show_seconds_ = seconds;
}
void SimulatedAdClientLibrary::SetConversionModelJson(const std::string& json) {
  std::lock_guard lock(mutex_);
  conversion_json_ = json;
}
void SimulatedAdClientLibrary::SetFiltersNull(bool null) {
  std::lock_guard lock(mutex_);
  filters_null_ = null;
}
void SimulatedAdClientLibrary::SetTargetCampaignNull(bool null) {
  std::lock_guard lock(mutex_);
  target_null_ = null;
}
void SimulatedAdClientLibrary::FailMethod(const std::string& method, const std::string& message) {
  std::lock_guard lock(mutex_);
  // From then on each call of the method throws, even with an empty message, since only the
  // entry's presence is tested. Nothing in this class removes it.
  failures_[method] = message;
}

bool SimulatedAdClientLibrary::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}
std::string SimulatedAdClientLibrary::receiver(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  auto r = registrations_.find(kind);
  return r == registrations_.end() ? "" : r->second.receiver;
}
std::string SimulatedAdClientLibrary::setting(const std::string& setter) const {
  std::lock_guard lock(mutex_);
  auto s = settings_.find(setter);
  return s == settings_.end() ? "" : s->second;
}
std::vector<std::string> SimulatedAdClientLibrary::filters() const {
  std::lock_guard lock(mutex_);
  return filters_;
}
std::string SimulatedAdClientLibrary::targetCampaign() const {
  std::lock_guard lock(mutex_);
  return target_campaign_;
}
// Both video kinds give the same result, as they share a cache entry. A kind never loaded reads as
// false without adding an entry.
bool SimulatedAdClientLibrary::loaded(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  auto c = cache_.find(CacheOf(kind));
  return c != cache_.end() && c->second;
}
bool SimulatedAdClientLibrary::panelShown() const {
  std::lock_guard lock(mutex_);
  return panel_shown_;
}

JValue RecordingAdClientLibrary::Call(const std::string& method, const JArgs& args) {
  std::string line = method;
  // A space precedes the first argument and a comma the others, as in print "tag", "hi"; a call
  // without arguments is the bare name.
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : " ") + DescribeArg(args[i]);
  {
    // Recorded before the call is carried out, so calls that throw or are ignored before "init"
    // are kept too. This lock ends before the base class takes its own.
    std::lock_guard lock(calls_mutex_);
    calls_.push_back(std::move(line));
  }
  return SimulatedAdClientLibrary::Call(method, args);
}
std::vector<std::string> RecordingAdClientLibrary::calls() const {
  std::lock_guard lock(calls_mutex_);
  return calls_;
}
std::vector<std::string> RecordingAdClientLibrary::callsOf(const std::string& method) const {
  std::lock_guard lock(calls_mutex_);
  // The space after the name keeps "loadInterstitial" from also matching "loadInterstitialVideo";
  // the equality test catches calls without arguments.
  std::vector<std::string> out;
  for (const std::string& c : calls_)
    if (c == method || c.rfind(method + " ", 0) == 0) out.push_back(c);
  return out;
}
void RecordingAdClientLibrary::ClearCalls() {
  std::lock_guard lock(calls_mutex_);
  calls_.clear();
}

}  // namespace kiln::android
