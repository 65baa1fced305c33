/*
 * Reaches the Java library through static calls by name, all funnelled through one helper that
 * supplies the fallback and catches Java exceptions. Init must succeed first: it collects the
 * activity, the context, the bridge object and the class, and until then the helper returns
 * without touching Java. The asynchronous requests return nothing here; their answers come back as
 * messages to the object named in Init.
 */
#include "core/quor_tools_android.h"

#include "core/quor_tools_utils.h"
#include "engine/platform/debug.h"

namespace Quorvik::Tools {

using kiln::android::AndroidJavaClass;
using kiln::android::AndroidJavaObject;
using kiln::android::JavaException;

// R is the Java result type, and std::monostate stands for a method without a result. R is usually
// deduced from the fallback, so passing false makes a bool call. Only JavaException is caught;
// other exceptions reach the caller.
template <class R, class... A>
R QuorToolsAndroid::Call(const char* method, R fallback, A&&... args) {
  if (!Ready()) return fallback;
  try {
    if constexpr (std::is_same_v<R, std::monostate>) {
      cls_->CallStatic(method, std::forward<A>(args)...);
      return fallback;
    } else {
      return cls_->CallStatic<R>(method, std::forward<A>(args)...);
    }
  } catch (const JavaException& e) {
    kiln::Debug::LogError(std::string("QuorToolsAndroid::") + method + ": " + e.what());
    return fallback;
  }
}

void QuorToolsAndroid::Init(const std::string& event_object_name) {
  if (!bridge_) {
    // Everything is gathered in locals and moved into the members only once each step has
    // succeeded. A failure halfway therefore leaves the members empty, and a later Init tries
    // again from the start.
    try {
      AndroidJavaClass player(KILN_ACTIVITY_CLASS);
      AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
      if (activity.isNull()) throw JavaException("the player has no current activity");
      AndroidJavaObject context = activity.Call<AndroidJavaObject>("getApplicationContext");
      AndroidJavaClass cls(ANDROID_NATIVE_BRIDGE_CLASS);
      AndroidJavaObject bridge = cls.CallStatic<AndroidJavaObject>("getInstance", activity);
      if (bridge.isNull()) throw JavaException("getInstance gave no bridge object");
      // The library learns the receiving object's name before "init" is called below.
      cls.CallStatic("setEventObjectName", event_object_name);
      activity_ = std::move(activity);
      context_ = std::move(context);
      bridge_ = std::move(bridge);
      cls_ = std::move(cls);
    } catch (const JavaException& e) {
      kiln::Debug::Log(std::string("QuorToolsAndroid::Init: the tools library is not there (") + e.what() +
                       "); every call gives its fallback");
      return;
    }
  }
  // Runs on a repeated Init too, when the lookup above is skipped and the event object name is not
  // sent again. An exception here is logged by Call and leaves the bridge ready.
  Call("init", std::monostate{}, *activity_, *context_);
}

void QuorToolsAndroid::SetDebugMode(bool enabled) { Call("setDebugMode", std::monostate{}, enabled); }
void QuorToolsAndroid::SetValue(const std::string& key, const std::string& value) {
  Call("setValue", std::monostate{}, key, value);
}
// An empty answer counts as no value, so a stored "" cannot be told from a missing key: with the
// default "x", both give "x".
std::string QuorToolsAndroid::GetValue(const std::string& key, const std::string& default_value) {
  std::string answer = Call<std::string>("getValue", default_value, key, default_value);
  return answer.empty() ? default_value : answer;  // a null answer reads as ""
}
void QuorToolsAndroid::RemoveValue(const std::string& key) { Call("removeValue", std::monostate{}, key); }
bool QuorToolsAndroid::ContainsDataInPackage(const std::string& data) { return Call("containsDataInPackage", false, data); }
void QuorToolsAndroid::RequestDeviceId() { Call("requestDeviceId", std::monostate{}); }
void QuorToolsAndroid::RequestInstallReferer() { Call("requestInstallReferer", std::monostate{}); }
// The explicit type is needed, since "" alone would make R a const char*.
std::string QuorToolsAndroid::GetInstallReferrer() { return Call<std::string>("getInstallReferrer", ""); }
void QuorToolsAndroid::SetProductionAppId(const std::string& id) { Call("setProductionAppId", std::monostate{}, id); }
void QuorToolsAndroid::SetPlatformName(const std::string& name) { Call("setPlatformName", std::monostate{}, name); }
void QuorToolsAndroid::GetValueAsync(const std::string& key, const std::string& default_value) {
  Call("getValueAsync", std::monostate{}, key, default_value);
}
void QuorToolsAndroid::SetValueAsync(const std::string& key, const std::string& value) {
  Call("setValueAsync", std::monostate{}, key, value);
}
void QuorToolsAndroid::RemoveValueAsync(const std::string& key) { Call("removeValueAsync", std::monostate{}, key); }
int32_t QuorToolsAndroid::GetCurrentlyUsedMemory() { return Call<int32_t>("getCurrentlyUsedMemory", -1); }
int32_t QuorToolsAndroid::GetTotalAvailableMemory() { return Call<int32_t>("getTotalAvailableMemory", -1); }

}  // namespace Quorvik::Tools
