/*
 * Brings up one scene object that survives scene loads, passes requests down to the native bridge
 * and sorts what comes back. Awake claims the instance and runs Init, which gives the object's
 * name to the bridge; answers then arrive through ReceiveMessage, are parsed in
 * OnReceiveNativeEvent and are sorted by key in TryInvokeEvent. Two event keys go to listeners,
 * while store answers are put in receivedAsyncValues for the waiting store routines to find. The
 * state is static, so requests need no instance, and without a bridge they do nothing or give a
 * neutral result.
 */
#include "core/quor_tools.h"

#include "core/aes.h"
#include "core/app_config.h"
#include "core/kit_service.h"
#include "core/quor_tools_android.h"
#include "core/sdk_debug.h"
#include "core/system_utils.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"

namespace Quorvik {

// The instance must be set before Init, which returns early without it. A bridge already set
// through SetBridgeForTests is kept. A second component destroys its own object, unless it sits on
// the same object as the instance.
void QuorTools::Awake() {
  if (!instance_) {
    if (!bridge_) bridge_ = std::make_unique<Tools::QuorToolsAndroid>();
    instance_.reset(this);
    Init();
    kiln::DontDestroyOnLoad(gameObject());
  } else if (instance_->gameObject() != gameObject()) {
    kiln::Destroy(gameObject());
  }
}

void QuorTools::Start() {
  if (instance_.get() != this) return;
  SDKDebug::InitDebugService(ServiceName::QuorTools);
  if (SDKDebug::IsServiceInTestMode(ServiceName::QuorTools)) SetDebugMode(true);
}

// The bridge is initialised before the platform name is sent, because the Android bridge drops
// calls until its Java objects exist. The flag makes a repeated call do nothing.
void QuorTools::Init() {
  if (isInitialized || !instance_ || !bridge_) return;
  receivedAsyncValues.clear();
  bridge_->Init(instance_->gameObject()->name);
  SetPlatformName(PlatformUtils::GetCurrentPlatformName());
  instance_->StartCoroutine(SendProductionAppId());
  isInitialized = true;
}

// Polls once per frame, with no time limit, so the id is sent only after the configuration has
// loaded.
kiln::Routine QuorTools::SendProductionAppId() {
  while (AppConfig::state.load() != AppConfig::STATE_LOADED) co_await kiln::NextFrame{};
  SetProductionAppId(AppConfig::production_app_id);
}

// The result tells whether the message name was recognised, not whether the text was usable:
// malformed JSON under the right name still gives true.
bool QuorTools::ReceiveMessage(const std::string& method, const std::string& text) {
  if (method != NATIVE_EVENT_METHOD) return false;
  OnReceiveNativeEvent(text);
  return true;
}

void QuorTools::SetDebugMode(bool enabled) {
  if (bridge_) bridge_->SetDebugMode(enabled);
}
void QuorTools::SetPlatformName(const std::string& name) {
  if (bridge_) bridge_->SetPlatformName(name);
}
void QuorTools::SetProductionAppId(const std::string& id) {
  if (bridge_) bridge_->SetProductionAppId(id);
}
bool QuorTools::ContainsDataInPackage(const std::string& data) { return bridge_ && bridge_->ContainsDataInPackage(data); }
void QuorTools::RequestDeviceId() {
  if (bridge_) bridge_->RequestDeviceId();
}
void QuorTools::RequestInstallReferer() {
  if (installRefererFromSavedData && installRefererFromSavedData()) return;
  if (bridge_) bridge_->RequestInstallReferer();
}
// The value store does not go through these two; it enciphers with AES directly.
std::string QuorTools::EncryptAES256(const std::string& text) { return bridge_ ? bridge_->encryptAES256(text) : ""; }
std::string QuorTools::DecryptAES256(const std::string& text) { return bridge_ ? bridge_->decryptAES256(text) : ""; }
std::string QuorTools::GetSharedStoragePath() { return bridge_ ? bridge_->GetSharedStoragePath() : ""; }
std::string QuorTools::GetInstallReferrer() {
  // GetInstallReferrer is not part of the bridge interface, hence the cast; a null or different
  // bridge casts to null and gives "".
  auto* android = dynamic_cast<Tools::QuorToolsAndroid*>(bridge_.get());
  return android ? android->GetInstallReferrer() : "";
}
int QuorTools::GetCurrentlyUsedMemory() { return bridge_ ? bridge_->GetCurrentlyUsedMemory() : -1; }
int QuorTools::GetTotalAvailableMemory() { return bridge_ ? bridge_->GetTotalAvailableMemory() : -1; }

void QuorTools::OnReceiveNativeEvent(const std::string& text) {
  if (text.empty()) return;
  auto event = Tools::QuorToolsEventData::ParseEventJson(text);
  if (!event) {
    kiln::Debug::LogWarning("QuorTools::OnReceiveNativeEvent: the message is not a JSON object; ignored");
    return;
  }
  // An absent or non-text key is dropped silently here, whereas an empty one goes on and is logged
  // as not registered.
  if (!event->key) return;
  TryInvokeEvent(event->key, event->value);
}

void QuorTools::TryInvokeEvent(const std::optional<std::string>& key, const std::optional<std::string>& value) {
  const std::string k = key.value_or("");
  // These three events dereference the value below, so a null one must stop here; an empty text
  // passes.
  if (k == EVENT_ON_RECEIVED_DEVICE_APP_SET_ID || k == EVENT_ON_RECEIVED_INSTALL_REFERER || k == EVENT_ON_RECEIVED_VALUE_ASYNC) {
    if (!value) {
      kiln::Debug::LogError("Failed invoking '" + k + "' event. Too few event arguments provided.");
      return;
    }
  }
  if (k == EVENT_ON_RECEIVED_DEVICE_APP_SET_ID) {
    if (onReceivedDeviceAppSetId) onReceivedDeviceAppSetId(*value);
  } else if (k == EVENT_ON_RECEIVED_INSTALL_REFERER) {
    if (onReceivedInstallReferer) onReceivedInstallReferer(*value);
  } else if (k == EVENT_ON_RECEIVED_VALUE_ASYNC) {
    auto data = Tools::QuorToolsAsyncData::Parse(*value);
    if (!data) {
      kiln::Debug::LogError("Failed invoking '" + k + "' event. Too few event arguments provided.");
      return;
    }
    // The late answer of an operation that timed out is dropped, so that it never answers a
    // later operation on the same key.
    auto late = std::find(late_answers.begin(), late_answers.end(), std::make_pair(data->operation, data->key));
    // One entry is erased for one answer, so two timed-out operations on a key drop two answers.
    // The key compared is the enciphered one.
    if (late != late_answers.end()) {
      late_answers.erase(late);
      return;
    }
    // No callback runs here; AwaitAnswer picks the record up when it next polls.
    receivedAsyncValues.push_back(std::move(*data));
  } else {
    kiln::Debug::LogWarning("Event not registered. Received Key = " + (key ? *key : std::string("null")) +
                            ", Values = " + value.value_or("null") + ".");
  }
}

void QuorTools::SetBridgeForTests(std::unique_ptr<Tools::IQuorToolsNativeBridge> bridge) { bridge_ = std::move(bridge); }

void QuorTools::ResetForTests() {
  instance_.reset();
  bridge_.reset();
  isInitialized = false;
  onReceivedDeviceAppSetId = nullptr;
  onReceivedInstallReferer = nullptr;
  installRefererFromSavedData = nullptr;
  pending_operations.clear();
  receivedAsyncValues.clear();
  late_answers.clear();
  encipher_for_tests = nullptr;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::QuorTools)
QUORVIK_KIT_SERVICE(QuorTools, {.name = "QuorTools", .order = 800, .reset = [] { Quorvik::QuorTools::ResetForTests(); }})
