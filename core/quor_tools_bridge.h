#pragma once
// IQuorToolsNativeBridge: what the tools facade asks of the maker's native tools library. The
// facade holds one implementation: QuorToolsAndroid (the library's Android class), QuorToolsDummy
// (a stand-alone fallback) or QuorToolsIOS (stubs).
#include <cstdint>
#include <string>

namespace Quorvik::Tools {

class IQuorToolsNativeBridge {
 public:
  virtual ~IQuorToolsNativeBridge() = default;
  virtual void Init(const std::string& event_object_name) = 0;
  virtual void SetDebugMode(bool enabled) = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;
  virtual std::string GetValue(const std::string& key, const std::string& default_value) = 0;
  virtual void RemoveValue(const std::string& key) = 0;
  virtual bool ContainsDataInPackage(const std::string& data) = 0;
  virtual void RequestDeviceId() = 0;
  virtual void RequestInstallReferer() = 0;
  virtual void SetProductionAppId(const std::string& production_app_id) = 0;
  virtual void SetPlatformName(const std::string& platform_name) = 0;
  virtual void GetValueAsync(const std::string& key, const std::string& default_value) = 0;
  virtual void SetValueAsync(const std::string& key, const std::string& value) = 0;
  virtual void RemoveValueAsync(const std::string& key) = 0;
  // Null (nullopt in this form) from every implementation.
  virtual std::string GetSharedStoragePath() = 0;
  virtual std::string encryptAES256(const std::string& data) = 0;
  virtual std::string decryptAES256(const std::string& data) = 0;
  virtual int32_t GetCurrentlyUsedMemory() = 0;
  virtual int32_t GetTotalAvailableMemory() = 0;
};

}  // namespace Quorvik::Tools
