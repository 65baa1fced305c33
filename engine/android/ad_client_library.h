#pragma once
// The maker's Android ad client library, simulated. Its Java class "com.quorvik.kiln.KilnBridge"
// is registered on the simulated Android environment with the library's static methods and
// their argument kinds; each call is handed to the installed back end (AdClientLibrary::Current):
// the simulated library until a test sets another. The model class
// "com.quorvik.ads.models.AdOffset" (int fields "x" and "y") is registered beside it.
//
// The simulated library answers as the device library does: the game registers, per ad kind, a
// receiver object and the message names of the kind's notifications ("setStaticEvents" ...);
// notifications go to that object as named messages with one text, delivered on the main
// thread. A load answers "loaded", "no fill" or an error after a settable delay of engine real
// time; a show opens at once and ends (video kinds: "completed" first when watched) after
// SHOW_SECONDS, within the ad services' 5-second fail-safe. Both video kinds share one cache.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/android/android_environment.h"

namespace kiln::android {

inline constexpr const char* AD_CLIENT_LIBRARY_CLASS = "com.quorvik.kiln.KilnBridge";
inline constexpr const char* AD_OFFSET_CLASS = "com.quorvik.ads.models.AdOffset";
// What "getFilters" returns: read with "length"() and "get"(int index).
inline constexpr const char* STRING_ARRAY_CLASS = "java.lang.String[]";

class AdClientLibrary {
 public:
  virtual ~AdClientLibrary() = default;
  // One static call of the library's class; the arguments match the method's registered kinds.
  virtual JValue Call(const std::string& method, const JArgs& args) = 0;

  static std::shared_ptr<AdClientLibrary> Current();
  static void Set(std::shared_ptr<AdClientLibrary> library);  // nullptr: a fresh simulated one
};

class SimulatedAdClientLibrary : public AdClientLibrary, public std::enable_shared_from_this<SimulatedAdClientLibrary> {
 public:
  // The ad kinds, as the notifications group them.
  static inline const std::string KIND_INTERSTITIAL = "interstitial";
  static inline const std::string KIND_INTERSTITIAL_VIDEO = "interstitial_video";
  static inline const std::string KIND_VIDEO = "video";
  static inline const std::string KIND_PLAYABLE = "playable";
  static inline const std::string KIND_PANEL = "panel";
  static constexpr double SHOW_SECONDS = 1.0;
  static constexpr const char* TIMEOUT_ERROR = "TIMEOUT_ERROR";

  enum class LoadAnswer { Fill, NoFill, Error, Timeout };

  JValue Call(const std::string& method, const JArgs& args) override;

  // Settings of the simulation.
  void SetLoadAnswer(const std::string& kind, LoadAnswer answer);
  void SetAnswerDelay(double seconds);  // before load answers; 0: the next drain
  void SetWatchToEnd(bool watched);     // video kinds send "completed" before "closed"
  void SetShowSeconds(double seconds);
  void SetConversionModelJson(const std::string& json);
  void SetFiltersNull(bool null);        // "getFilters" answers null
  void SetTargetCampaignNull(bool null); // "getTargetAdCampaign" answers null
  // Methods that throw as a failing library does (the message of the Java exception).
  void FailMethod(const std::string& method, const std::string& message);

  // Sends one registered notification of a kind, as the library does: `event` is one of
  // "loaded", "opened", "clicked", "closed", "completed", "nofill", "error" (panel: "loaded",
  // "show", "click", "nofill", "error"; the conversion model: kind "conversion", event
  // "updated"). False when nothing is registered for it.
  bool Notify(const std::string& kind, const std::string& event, const std::string& text);

  // What the library holds (tests).
  bool initialized() const;
  std::string receiver(const std::string& kind) const;
  // A setting by its setter's name ("setCacheIdleTimeout") as text ("true", "30", "\"url\"").
  std::string setting(const std::string& setter) const;
  std::vector<std::string> filters() const;
  std::string targetCampaign() const;
  bool loaded(const std::string& kind) const;
  bool panelShown() const;

 protected:
  struct Registration {
    std::string receiver;
    std::vector<std::string> names;
  };
  void Register(const std::string& kind, const std::vector<std::string>& events, const JArgs& args);
  void Load(const std::string& kind);
  void Show(const std::string& kind);
  void Answer(const std::string& kind, LoadAnswer answer);
  static std::string CacheOf(const std::string& kind);

  mutable std::mutex mutex_;
  std::map<std::string, Registration> registrations_;
  std::map<std::string, std::vector<std::string>> event_names_;  // kind -> its event words in order
  std::map<std::string, std::string> settings_;
  std::map<std::string, LoadAnswer> answers_;
  std::map<std::string, std::string> failures_;
  std::map<std::string, bool> cache_;
  std::vector<std::string> filters_;
  std::string target_campaign_;
  std::string conversion_json_ = R"({"name":"default","keyword":"","ad_type":"","levels":[]})";
  bool initialized_ = false, watch_to_end_ = true, filters_null_ = false, target_null_ = false, panel_shown_ = false;
  double delay_ = 0, show_seconds_ = SHOW_SECONDS;
};

// The simulated library that also keeps every call as "method arg, arg": texts in double
// quotes, "null", the class name of an object, "AdOffset(x, y)" for an offset; in memory only.
class RecordingAdClientLibrary : public SimulatedAdClientLibrary {
 public:
  JValue Call(const std::string& method, const JArgs& args) override;
  std::vector<std::string> calls() const;
  std::vector<std::string> callsOf(const std::string& method) const;
  void ClearCalls();

 private:
  mutable std::mutex calls_mutex_;
  std::vector<std::string> calls_;
};

}  // namespace kiln::android
