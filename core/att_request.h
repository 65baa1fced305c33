#pragma once
// ATTRequest: the holder of the tracking-permission request of the other mobile platform. On
// this platform nothing answers it: Request and GetStatus only keep their listener.
#include <functional>
#include <string>

namespace Quorvik {

struct ATTRequest {
  using Listener = std::function<void(const std::string&)>;

  static constexpr const char* ATT_MESSAGE =
      "By allowing tracking, we'll be able to continue developing the game and improving your in-game experience, "
      "including better tailored-ads";
  static constexpr const char* ATT_CALLBACK_AUTHORIZED = "ATTrackingManagerAuthorizationStatusAuthorized";
  static constexpr const char* ATT_CALLBACK_DENIED = "ATTrackingManagerAuthorizationStatusDenied";
  static constexpr const char* ATT_CALLBACK_RESTRICTED = "ATTrackingManagerAuthorizationStatusRestricted";
  static constexpr const char* ATT_CALLBACK_NOT_DETERMINED = "ATTrackingManagerAuthorizationStatusNotDetermined";
  static constexpr const char* ATT_CALLBACK_IOS_LOWER_THAN_14 = "iOSVersionLowerThan14";
  static constexpr const char* ATT_CALLBACK_NOT_SUPPORTED = "ATTrackingManagerNotSupported";

  static inline Listener att_request_response;
  static inline Listener att_status_response;

  static void Request(Listener listener) { att_request_response = std::move(listener); }
  static void GetStatus(Listener listener) { att_status_response = std::move(listener); }
};

}  // namespace Quorvik
