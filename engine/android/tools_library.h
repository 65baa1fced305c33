#pragma once
// The maker's Android tools library, simulated. Its Java class "com.quorvik.tools.kiln.KilnBridge"
// is registered on the simulated Android environment and forwards every static call to the
// installed back end (ToolsLibrary::Current()): the simulated library until a test sets another.
//
// It answers as the device library does: events go to the scene object it was told by
// "setEventObjectName", as the named message "OnReceiveNativeEvent" with the JSON text
// {"key": <event>, "value": <text>}, delivered on the main thread. Its value store answers
// "getValueAsync" and "setValueAsync" with a "receivedAsyncValue" event whose value is the JSON
// text {"operation": "get"|"set", "key": <key>, "value": <value>}, after a settable delay of
// engine real time, or never (never-answer mode).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kiln::android {

inline constexpr const char* TOOLS_LIBRARY_CLASS = "com.quorvik.tools.kiln.KilnBridge";

class ToolsLibrary {
 public:
  virtual ~ToolsLibrary() = default;
  virtual void SetEventObjectName(const std::string& name) = 0;
  virtual void Init() = 0;
  virtual void SetDebugMode(bool enabled) = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;
  virtual std::string GetValue(const std::string& key, const std::string& default_value) = 0;
  virtual void RemoveValue(const std::string& key) = 0;
  virtual bool ContainsDataInPackage(const std::string& data) = 0;
  virtual void RequestDeviceId() = 0;
  virtual void RequestInstallReferer() = 0;
  // The install referrer text the library holds, without an event (for the analytics).
  virtual std::string GetInstallReferrer() = 0;
  virtual void SetProductionAppId(const std::string& id) = 0;
  virtual void SetPlatformName(const std::string& name) = 0;
  virtual void GetValueAsync(const std::string& key, const std::string& default_value) = 0;
  virtual void SetValueAsync(const std::string& key, const std::string& value) = 0;
  virtual void RemoveValueAsync(const std::string& key) = 0;
  virtual int GetCurrentlyUsedMemory() = 0;
  virtual int GetTotalAvailableMemory() = 0;

  static std::shared_ptr<ToolsLibrary> Current();  // the simulated library until one is set
  static void Set(std::shared_ptr<ToolsLibrary> library);  // nullptr restores a fresh simulated one
};

class SimulatedToolsLibrary : public ToolsLibrary {
 public:
  static constexpr const char* DEFAULT_INSTALL_REFERRER = "utm_source=google-play&utm_medium=organic";
  static constexpr const char* DEFAULT_APP_SET_ID = "5e1d0a4c-7b2f-4c38-9d61-0f3e8a2b7c90";

  void SetEventObjectName(const std::string& name) override;
  void Init() override;
  void SetDebugMode(bool enabled) override;
  void SetValue(const std::string& key, const std::string& value) override;
  std::string GetValue(const std::string& key, const std::string& default_value) override;
  void RemoveValue(const std::string& key) override;
  bool ContainsDataInPackage(const std::string& data) override;
  void RequestDeviceId() override;
  void RequestInstallReferer() override;
  std::string GetInstallReferrer() override;
  void SetProductionAppId(const std::string& id) override;
  void SetPlatformName(const std::string& name) override;
  void GetValueAsync(const std::string& key, const std::string& default_value) override;
  void SetValueAsync(const std::string& key, const std::string& value) override;
  void RemoveValueAsync(const std::string& key) override;
  int GetCurrentlyUsedMemory() override;
  int GetTotalAvailableMemory() override;

  // Settings of the simulation.
  void SetAnswerDelay(double seconds);  // engine real time before an async answer; 0: next drain
  void SetNeverAnswer(bool never);      // async gets and sets are never answered
  void SetInstallReferrer(const std::string& referrer);
  void SetAppSetId(const std::string& id);
  void SetPackageData(std::vector<std::string> texts);  // what the package holds
  void SetMemoryFigures(int used_mb, int total_mb);     // fixed figures instead of the machine's

  // What the library holds (tests).
  std::map<std::string, std::string> store() const;
  std::string eventObjectName() const;
  std::string productionAppId() const;
  std::string platformName() const;
  bool debugMode() const;
  bool initialized() const;

  // Sends an event as the library does (tests use it for answers of their own).
  void SendEvent(const std::string& key, const std::string& value);

 protected:
  void Answer(const std::string& operation, const std::string& key, const std::string& value);

  mutable std::mutex mutex_;
  std::map<std::string, std::string> store_;
  std::string event_object_;
  std::string production_app_id_, platform_name_;
  std::string referrer_ = DEFAULT_INSTALL_REFERRER;
  std::string app_set_id_ = DEFAULT_APP_SET_ID;
  std::vector<std::string> package_data_;
  bool package_data_set_ = false;
  bool debug_ = false, initialized_ = false, never_answer_ = false;
  double delay_ = 0;
  int used_mb_ = -2, total_mb_ = -2;  // -2: the machine's figures
};

// The simulated library that also keeps every call, as "getValue <key> <default>",
// "setValueAsync <key> <value>", "requestDeviceId" ... (in memory only; never logged).
class RecordingToolsLibrary : public SimulatedToolsLibrary {
 public:
  void SetEventObjectName(const std::string& name) override;
  void Init() override;
  void SetDebugMode(bool enabled) override;
  void SetValue(const std::string& key, const std::string& value) override;
  std::string GetValue(const std::string& key, const std::string& default_value) override;
  void RemoveValue(const std::string& key) override;
  bool ContainsDataInPackage(const std::string& data) override;
  void RequestDeviceId() override;
  void RequestInstallReferer() override;
  std::string GetInstallReferrer() override;
  void SetProductionAppId(const std::string& id) override;
  void SetPlatformName(const std::string& name) override;
  void GetValueAsync(const std::string& key, const std::string& default_value) override;
  void SetValueAsync(const std::string& key, const std::string& value) override;
  void RemoveValueAsync(const std::string& key) override;
  int GetCurrentlyUsedMemory() override;
  int GetTotalAvailableMemory() override;

  std::vector<std::string> calls() const;
  // The calls whose first word is `method`.
  std::vector<std::string> callsOf(const std::string& method) const;
  void ClearCalls();

 private:
  void Add(std::string line);
  mutable std::mutex calls_mutex_;
  std::vector<std::string> calls_;
};

}  // namespace kiln::android
