#pragma once
// The tools bridge over the library's Android class "com.quorvik.tools.kiln.KilnBridge": static
// calls by name. It holds the current activity, the application context and the library's bridge
// object; without them (no native environment, as on the desktop) no call is made and every
// operation gives its fallback: the default for GetValue, false, -1 for the memory figures,
// nothing for the rest. A call that fails on the Java side is logged and gives the fallback.
#include <optional>

#include "core/quor_tools_bridge.h"
#include "engine/android/android_java.h"

namespace Quorvik::Tools {

class QuorToolsAndroid : public IQuorToolsNativeBridge {
 public:
  void Init(const std::string& event_object_name) override;
  void SetDebugMode(bool enabled) override;
  void SetValue(const std::string& key, const std::string& value) override;
  std::string GetValue(const std::string& key, const std::string& default_value) override;
  void RemoveValue(const std::string& key) override;
  bool ContainsDataInPackage(const std::string& data) override;
  void RequestDeviceId() override;
  void RequestInstallReferer() override;
  void SetProductionAppId(const std::string& production_app_id) override;
  void SetPlatformName(const std::string& platform_name) override;
  void GetValueAsync(const std::string& key, const std::string& default_value) override;
  void SetValueAsync(const std::string& key, const std::string& value) override;
  void RemoveValueAsync(const std::string& key) override;
  std::string GetSharedStoragePath() override { return ""; }
  std::string encryptAES256(const std::string&) override { return ""; }
  std::string decryptAES256(const std::string&) override { return ""; }
  int32_t GetCurrentlyUsedMemory() override;
  int32_t GetTotalAvailableMemory() override;

  // The install referrer text the library holds, asked without an event; "" without the
  // library. For the analytics, which keep the referrer record.
  std::string GetInstallReferrer();

  bool hasBridgeObject() const { return bridge_.has_value(); }

 private:
  bool Ready() const { return bridge_ && activity_ && cls_; }
  template <class R, class... A>
  R Call(const char* method, R fallback, A&&... args);

  std::optional<kiln::android::AndroidJavaClass> cls_;
  std::optional<kiln::android::AndroidJavaObject> activity_, context_, bridge_;
};

}  // namespace Quorvik::Tools
