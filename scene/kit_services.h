// What the scene framework asks of the kit's services: page views for analytics and ads
// between scenes. The calls go to the kit's web analytics and ad hub; tests may put their own
// answers in the hooks.
#pragma once

#include <functional>
#include <string>

namespace Vellum {

struct KitServices {
  using AdFinished = std::function<void(bool completed)>;

  // Ad locations of scene changes.
  static constexpr const char* KEYWORD_START = "start";
  static constexpr const char* KEYWORD_BETWEEN_SCENES = "between_scenes";
  static constexpr const char* KEYWORD_BRANCH_END = "forced";

  static void TrackPageview(const std::string& page);
  // Asks the ad hub to show an ad at the location; true when one started, and then
  // onFinished is called once when it ends. False: no ad, onFinished is never called.
  static bool ShowAd(const std::string& keyword, AdFinished onFinished);
  // The ad hub's state (0 disabled, 4 showing an ad).
  static int AdState();

  // Test hooks: when set they answer instead of the kit.
  static inline std::function<bool(const std::string&, AdFinished)> showAdHook;
  static inline std::function<void(const std::string&)> pageviewHook;
  static void ResetHooks() {
    showAdHook = nullptr;
    pageviewHook = nullptr;
  }
};

}  // namespace Vellum
