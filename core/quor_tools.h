#pragma once
// QuorTools: the kit's facade over the maker's native tools library. It starts the library,
// tells it the platform name and the production app id, receives its answers as the named
// message "OnReceiveNativeEvent" (JSON {"key", "value"}) on its own scene object, and offers its
// operations: memory figures, a package check, the app-set id, the install referrer and the
// library's value store, whose keys and values travel and rest enciphered (core/aes.h).
//
// The asynchronous store runs the operations on one key strictly one after another. An
// operation the library does not answer within ASYNC_TIMEOUT seconds of real time gives its
// default (or false) and hands the key's queue on; its late answer is dropped. An enciphering
// failure gives the default (or false) at once, and nothing is sent.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/quor_tools_bridge.h"
#include "core/quor_tools_utils.h"
#include "engine/android/named_messages.h"
#include "engine/core/object_context.h"
#include "engine/platform/tasks.h"
#include "engine/routine/mono_behaviour.h"

namespace Quorvik {

class QuorTools : public kiln::MonoBehaviour, public kiln::MessageReceiver {
  KILN_COMPONENT(QuorTools, kiln::MonoBehaviour)

 public:
  static constexpr const char* EVENT_ON_RECEIVED_DEVICE_APP_SET_ID = "receivedDeviceAppSetId";
  static constexpr const char* EVENT_ON_RECEIVED_INSTALL_REFERER = "receivedInstallReferer";
  static constexpr const char* EVENT_ON_RECEIVED_VALUE_ASYNC = "receivedAsyncValue";
  static constexpr const char* NATIVE_EVENT_METHOD = "OnReceiveNativeEvent";
  static constexpr double ASYNC_TIMEOUT = 5.0;

  static QuorTools* instance() { return instance_.get(); }
  static Tools::IQuorToolsNativeBridge* bridge() { return bridge_.get(); }
  static inline bool isInitialized = false;

  // Listeners; setting one replaces the previous one.
  static inline std::function<void(const std::string&)> onReceivedDeviceAppSetId;
  // The install referrer: its record (parsed, saved, and read back from saved data) belongs to
  // the analytics, which plug in through these two. The first hears the library's referrer
  // text; the second is asked by RequestInstallReferer and answers true when saved data already
  // holds the referrer (having told its own listener), so that the library is not asked.
  static inline std::function<void(const std::string& referrer)> onReceivedInstallReferer;
  static inline std::function<bool()> installRefererFromSavedData;

  using Operation = std::function<kiln::Routine()>;
  static inline std::map<std::string, std::deque<Operation>> pending_operations;
  static inline std::vector<Tools::QuorToolsAsyncData> receivedAsyncValues;

  void Awake() override;
  void Start() override;
  bool ReceiveMessage(const std::string& method, const std::string& text) override;

  static void Init();
  static void SetDebugMode(bool enabled);
  static void SetPlatformName(const std::string& name);
  static void SetProductionAppId(const std::string& id);
  static bool ContainsDataInPackage(const std::string& data);
  static void RequestDeviceId();
  static void RequestInstallReferer();
  static std::string EncryptAES256(const std::string& text);
  static std::string DecryptAES256(const std::string& text);
  static std::string GetSharedStoragePath();
  // The install referrer text the library holds, asked without an event ("" without the
  // library); for the analytics.
  static std::string GetInstallReferrer();
  static int GetCurrentlyUsedMemory();
  static int GetTotalAvailableMemory();

  static void OnReceiveNativeEvent(const std::string& text);
  static void TryInvokeEvent(const std::optional<std::string>& key, const std::optional<std::string>& value);

  // The native value store.
  static void SetValue(const std::string& key, const std::string& value);
  static std::string GetValue(const std::string& key, const std::string& default_value);
  static void RemoveValue(const std::string& key);
  static void GetValueAsync(const std::string& key, std::function<void(const std::string&)> callback,
                            const std::string& default_value);
  static void SetValueAsync(const std::string& key, const std::string& value, std::function<void(bool)> callback = {});
  static std::shared_ptr<kiln::Task<std::string>> EncryptAsync(const std::string& text);
  static std::shared_ptr<kiln::Task<std::string>> DecryptAsync(const std::string& text, const std::string& default_value);
  static bool AddCoroutineToList(const std::string& key, Operation routine);
  static void OnOperationEnded(const std::string& key);

  // Uses this bridge instead of the Android one (tests; nullptr: the Android one at next creation).
  static void SetBridgeForTests(std::unique_ptr<Tools::IQuorToolsNativeBridge> bridge);
  static void ResetForTests();

  // Replaces AES::Encrypt in the store (tests give one that fails); empty: the cipher.
  static inline std::function<std::string(const std::string&)> encipher_for_tests;

  // Answers still expected after their operation timed out: (operation, enciphered key).
  static inline std::vector<std::pair<std::string, std::string>> late_answers;

 private:
  static kiln::Routine SendProductionAppId();
  static kiln::Routine GetRoutine(std::string key, std::function<void(const std::string&)> callback, std::string default_value);
  static kiln::Routine SetRoutine(std::string key, std::string value, std::function<void(bool)> callback);
  // Waits for the library's answer of `operation` on `encrypted_key`; false after the time-out.
  static kiln::Routine AwaitAnswer(std::string operation, std::string encrypted_key, std::shared_ptr<std::optional<std::string>> out);

  static inline kiln::Ref<QuorTools> instance_;
  static inline std::unique_ptr<Tools::IQuorToolsNativeBridge> bridge_;
};

}  // namespace Quorvik
