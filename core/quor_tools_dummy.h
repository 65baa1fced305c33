/*
 * Supplies two bridges that need no native library, meeting the facade's interface with empty
 * bodies and fixed answers. They differ in three places: the first raises a referrer event, reads
 * real memory figures and gives "" for a value, while the second raises nothing, gives -1 and
 * hands back the caller's default.
 */
#pragma once
// QuorToolsDummy: the tools bridge without any library. It stores nothing; it reports the
// organic install referrer at once and the engine's memory figures. QuorToolsIOS: stubs.
#include "core/quor_tools_bridge.h"

namespace Quorvik::Tools {

class QuorToolsDummy : public IQuorToolsNativeBridge {
 public:
  static constexpr const char* INSTALL_REFERRER = "utm_source=google-play&utm_medium=organic";

  void Init(const std::string&) override {}
  void SetDebugMode(bool) override {}
  void SetValue(const std::string&, const std::string&) override {}
  // The default is ignored here, unlike in QuorToolsIOS.
  std::string GetValue(const std::string&, const std::string&) override { return ""; }
  void RemoveValue(const std::string&) override {}
  bool ContainsDataInPackage(const std::string&) override { return false; }
  void RequestDeviceId() override {}
  // Raises "receivedInstallReferer" with INSTALL_REFERRER at once.
  void RequestInstallReferer() override;
  void SetProductionAppId(const std::string&) override {}
  void SetPlatformName(const std::string&) override {}
  // No answer event follows, so the facade's routine waits out ASYNC_TIMEOUT and then calls back
  // the default.
  void GetValueAsync(const std::string&, const std::string&) override {}
  // Likewise unanswered: the facade calls back false after the time-out.
  void SetValueAsync(const std::string&, const std::string&) override {}
  void RemoveValueAsync(const std::string&) override {}
  std::string GetSharedStoragePath() override { return ""; }
  std::string encryptAES256(const std::string&) override { return ""; }
  std::string decryptAES256(const std::string&) override { return ""; }
  // The engine's used heap in whole megabytes (rounded toward zero).
  int32_t GetCurrentlyUsedMemory() override;
  // The device's system memory in megabytes.
  int32_t GetTotalAvailableMemory() override;
};

class QuorToolsIOS : public IQuorToolsNativeBridge {
 public:
  void Init(const std::string&) override {}
  void SetDebugMode(bool) override {}
  void SetValue(const std::string&, const std::string&) override {}
  std::string GetValue(const std::string&, const std::string& default_value) override { return default_value; }
  void RemoveValue(const std::string&) override {}
  bool ContainsDataInPackage(const std::string&) override { return false; }
  void RequestDeviceId() override {}
  // No event is raised, so a listener waiting for the referrer hears nothing from this bridge.
  void RequestInstallReferer() override {}
  void SetProductionAppId(const std::string&) override {}
  void SetPlatformName(const std::string&) override {}
  void GetValueAsync(const std::string&, const std::string&) override {}
  void SetValueAsync(const std::string&, const std::string&) override {}
  void RemoveValueAsync(const std::string&) override {}
  std::string GetSharedStoragePath() override { return ""; }
  std::string encryptAES256(const std::string&) override { return ""; }
  std::string decryptAES256(const std::string&) override { return ""; }
  // The same -1 the facade gives when it has no bridge, so callers need one check for both cases.
  int32_t GetCurrentlyUsedMemory() override { return -1; }
  int32_t GetTotalAvailableMemory() override { return -1; }
};

}  // namespace Quorvik::Tools
