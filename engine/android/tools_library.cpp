/*
 * Registers the Java face of the tools library and implements its simulated and recording back
 * ends. A static Java call is forwarded to the back end installed at that moment, which keeps its
 * values and settings in memory under one mutex. Events and async answers are packed as JSON and
 * travel as a named message to the scene object set by SetEventObjectName, so that name has to be
 * set before a request is made. The recording back end notes each overridden call and then runs
 * the simulated one.
 */
#include "engine/android/tools_library.h"

#include <nlohmann/json.hpp>

#include "engine/android/android_environment.h"
#include "engine/android/named_messages.h"
#include "engine/platform/application.h"
#include "engine/platform/memory_info.h"
#include "engine/platform/tasks.h"
#include "engine/routine/time.h"
#include "engine/sdk/backend_slot.h"

namespace kiln::android {

namespace {

BackendSlot<ToolsLibrary, SimulatedToolsLibrary> slot;

// Delivers `fn` on the main thread once `due` (engine real time) has come: the callback posts
// itself again at every drain until then.
void PostWhenDue(double due, std::function<void()> fn) {
  // The lambda is mutable so that fn can be moved on into the next post; in a const lambda
  // std::move would only copy it.
  MainThread::Post([due, fn = std::move(fn)]() mutable {
    // With due at 12.5, a drain at 12.4 posts again and one at 12.6 runs fn, so the callback runs
    // at the first drain at or after the due time, not exactly on it.
    if (Time::realtimeSinceStartupAsDouble() >= due) fn();
    else PostWhenDue(due, std::move(fn));
  });
}

// Reads a string argument, with null or another type giving the empty string, so back ends can't
// tell a null from "". The reference points into `a` or to the static, so it must not outlive the
// arguments.
const std::string& S(const JArgs& a, size_t i) {
  static const std::string empty;
  auto* s = std::get_if<std::string>(&a[i]);
  return s ? *s : empty;
}
// Unlike S it has no fallback: std::get throws std::bad_variant_access when the argument holds no
// bool.
bool B(const JArgs& a, size_t i) { return std::get<bool>(a[i]); }

// The Java face of the library: each static method forwards to the installed back end.
bool Register() {
  using T = JType;
  // Asks for the back end at each call instead of capturing it once, so a library installed later
  // by ToolsLibrary::Set also serves the Java methods registered here.
  auto lib = [] { return ToolsLibrary::Current(); };
  auto cls = std::make_shared<JavaClassDef>(TOOLS_LIBRARY_CLASS);
  // Created once and captured below, so getInstance hands out the same Java object each time.
  auto bridge = std::make_shared<JavaObjectState>(TOOLS_LIBRARY_CLASS);
  cls->StaticMethod("getInstance", {T::Object}, T::Object, [bridge](const JArgs& a) -> JValue {
        // Imitates the Java exception for a null activity. Otherwise the activity is only checked
        // for presence and not kept.
        if (std::holds_alternative<std::monostate>(a[0])) throw JavaException("java.lang.NullPointerException: activity");
        return bridge;
      })
      .StaticMethod("setEventObjectName", {T::String}, T::Void, [lib](const JArgs& a) { lib()->SetEventObjectName(S(a, 0)); return JValue{}; })
      .StaticMethod("init", {T::Object, T::Object}, T::Void, [lib](const JArgs&) { lib()->Init(); return JValue{}; })
      .StaticMethod("setDebugMode", {T::Bool}, T::Void, [lib](const JArgs& a) { lib()->SetDebugMode(B(a, 0)); return JValue{}; })
      .StaticMethod("setValue", {T::String, T::String}, T::Void, [lib](const JArgs& a) { lib()->SetValue(S(a, 0), S(a, 1)); return JValue{}; })
      .StaticMethod("getValue", {T::String, T::String}, T::String, [lib](const JArgs& a) { return JValue{lib()->GetValue(S(a, 0), S(a, 1))}; })
      .StaticMethod("removeValue", {T::String}, T::Void, [lib](const JArgs& a) { lib()->RemoveValue(S(a, 0)); return JValue{}; })
      .StaticMethod("containsDataInPackage", {T::String}, T::Bool, [lib](const JArgs& a) { return JValue{lib()->ContainsDataInPackage(S(a, 0))}; })
      .StaticMethod("requestDeviceId", {}, T::Void, [lib](const JArgs&) { lib()->RequestDeviceId(); return JValue{}; })
      .StaticMethod("requestInstallReferer", {}, T::Void, [lib](const JArgs&) { lib()->RequestInstallReferer(); return JValue{}; })
      .StaticMethod("getInstallReferrer", {}, T::String, [lib](const JArgs&) { return JValue{lib()->GetInstallReferrer()}; })
      .StaticMethod("setProductionAppId", {T::String}, T::Void, [lib](const JArgs& a) { lib()->SetProductionAppId(S(a, 0)); return JValue{}; })
      .StaticMethod("setPlatformName", {T::String}, T::Void, [lib](const JArgs& a) { lib()->SetPlatformName(S(a, 0)); return JValue{}; })
      .StaticMethod("getValueAsync", {T::String, T::String}, T::Void, [lib](const JArgs& a) { lib()->GetValueAsync(S(a, 0), S(a, 1)); return JValue{}; })
      .StaticMethod("setValueAsync", {T::String, T::String}, T::Void, [lib](const JArgs& a) { lib()->SetValueAsync(S(a, 0), S(a, 1)); return JValue{}; })
      .StaticMethod("removeValueAsync", {T::String}, T::Void, [lib](const JArgs& a) { lib()->RemoveValueAsync(S(a, 0)); return JValue{}; })
      .StaticMethod("getCurrentlyUsedMemory", {}, T::Int, [lib](const JArgs&) { return JValue{lib()->GetCurrentlyUsedMemory()}; })
      .StaticMethod("getTotalAvailableMemory", {}, T::Int, [lib](const JArgs&) { return JValue{lib()->GetTotalAvailableMemory()}; });
  AndroidEnvironment::RegisterClass(cls);
  return true;
}

// Its initializer runs Register during static initialization. Registration only stores lambdas; no
// back end is asked for until one of the methods is called.
[[maybe_unused]] const bool registered = Register();

}  // namespace

std::shared_ptr<ToolsLibrary> ToolsLibrary::Current() { return slot.Current(); }
void ToolsLibrary::Set(std::shared_ptr<ToolsLibrary> library) { slot.Set(std::move(library)); }

void SimulatedToolsLibrary::SetEventObjectName(const std::string& name) {
  std::lock_guard lock(mutex_);
  event_object_ = name;
}
void SimulatedToolsLibrary::Init() {
  std::lock_guard lock(mutex_);
  initialized_ = true;
}
void SimulatedToolsLibrary::SetDebugMode(bool enabled) {
  std::lock_guard lock(mutex_);
  debug_ = enabled;
}
void SimulatedToolsLibrary::SetValue(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  store_[key] = value;
}
// The default is returned but not stored, so a later read with another default gives that other
// one.
std::string SimulatedToolsLibrary::GetValue(const std::string& key, const std::string& default_value) {
  std::lock_guard lock(mutex_);
  auto it = store_.find(key);
  return it == store_.end() ? default_value : it->second;
}
void SimulatedToolsLibrary::RemoveValue(const std::string& key) {
  std::lock_guard lock(mutex_);
  store_.erase(key);
}
bool SimulatedToolsLibrary::ContainsDataInPackage(const std::string& data) {
  // std::string::find matches an empty text at position 0, so without this check empty data would
  // be found in every package text.
  if (data.empty()) return false;
  std::vector<std::string> texts;
  {
    std::lock_guard lock(mutex_);
    // Until SetPackageData is called, the package holds just the application's identifier. The
    // list is copied so that the search below runs without the lock.
    texts = package_data_set_ ? package_data_ : std::vector<std::string>{Application::identifier()};
  }
  for (const std::string& t : texts)
    if (t.find(data) != std::string::npos) return true;
  return false;
}
void SimulatedToolsLibrary::RequestDeviceId() {
  std::string id;
  {
    // The lock covers only the copy. SendEvent locks mutex_ again through eventObjectName, and a
    // std::mutex must not be locked twice by the same thread.
    std::lock_guard lock(mutex_);
    id = app_set_id_;
  }
  SendEvent("receivedDeviceAppSetId", id);
}
void SimulatedToolsLibrary::RequestInstallReferer() {
  std::string referrer;
  {
    std::lock_guard lock(mutex_);
    referrer = referrer_;
  }
  SendEvent("receivedInstallReferer", referrer);
}
std::string SimulatedToolsLibrary::GetInstallReferrer() {
  std::lock_guard lock(mutex_);
  return referrer_;
}
void SimulatedToolsLibrary::SetProductionAppId(const std::string& id) {
  std::lock_guard lock(mutex_);
  production_app_id_ = id;
}
void SimulatedToolsLibrary::SetPlatformName(const std::string& name) {
  std::lock_guard lock(mutex_);
  platform_name_ = name;
}
// The async forms use the store directly, not the overridable calls, so that a recording
// library records one call per call.
void SimulatedToolsLibrary::GetValueAsync(const std::string& key, const std::string& default_value) {
  // The value is read now, not when the answer arrives: a SetValue during the answer delay does
  // not change what this get reports.
  std::string value;
  {
    std::lock_guard lock(mutex_);
    auto it = store_.find(key);
    value = it == store_.end() ? default_value : it->second;
  }
  Answer("get", key, value);
}
void SimulatedToolsLibrary::SetValueAsync(const std::string& key, const std::string& value) {
  {
    // The store changes at once and only the answer is delayed, so a GetValue right after this
    // call already sees the new value. The block ends before Answer, which takes the same mutex.
    std::lock_guard lock(mutex_);
    store_[key] = value;
  }
  Answer("set", key, value);
}
void SimulatedToolsLibrary::RemoveValueAsync(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    store_.erase(key);
  }
  // A removal is answered whether or not the key existed, with an empty value.
  Answer("remove", key, "");
}
int SimulatedToolsLibrary::GetCurrentlyUsedMemory() {
  {
    std::lock_guard lock(mutex_);
    // The marker -2 means no fixed figure; other numbers, including 0 and -1, are returned as they
    // are.
    if (used_mb_ != -2) return used_mb_;
  }
  // Bytes are cut down to whole units of 1024 * 1024: one byte less than 150 of them gives 149.
  return static_cast<int>(MemoryInfo::usedHeapSizeBytes() / (1024 * 1024));
}
int SimulatedToolsLibrary::GetTotalAvailableMemory() {
  {
    std::lock_guard lock(mutex_);
    if (total_mb_ != -2) return total_mb_;
  }
  return MemoryInfo::systemMemorySizeMB();
}

void SimulatedToolsLibrary::SetAnswerDelay(double seconds) {
  std::lock_guard lock(mutex_);
  // Negative delays become 0, and so does NaN, because the comparison with it is false.
  delay_ = seconds > 0 ? seconds : 0;
}
void SimulatedToolsLibrary::SetNeverAnswer(bool never) {
  std::lock_guard lock(mutex_);
  never_answer_ = never;
}
void SimulatedToolsLibrary::SetInstallReferrer(const std::string& referrer) {
  std::lock_guard lock(mutex_);
  referrer_ = referrer;
}
void SimulatedToolsLibrary::SetAppSetId(const std::string& id) {
  std::lock_guard lock(mutex_);
  app_set_id_ = id;
}
void SimulatedToolsLibrary::SetPackageData(std::vector<std::string> texts) {
  std::lock_guard lock(mutex_);
  package_data_ = std::move(texts);
  // The flag keeps an empty list apart from no list: after SetPackageData({}) nothing is found,
  // not even the identifier.
  package_data_set_ = true;
}
// The two figures are independent: SetMemoryFigures(100, -2) fixes the used memory and leaves the
// total to the machine.
void SimulatedToolsLibrary::SetMemoryFigures(int used_mb, int total_mb) {
  std::lock_guard lock(mutex_);
  used_mb_ = used_mb;
  total_mb_ = total_mb;
}

// Returns a copy taken under the lock, so the caller can walk it while other threads change the
// store.
std::map<std::string, std::string> SimulatedToolsLibrary::store() const {
  std::lock_guard lock(mutex_);
  return store_;
}
std::string SimulatedToolsLibrary::eventObjectName() const {
  std::lock_guard lock(mutex_);
  return event_object_;
}
std::string SimulatedToolsLibrary::productionAppId() const {
  std::lock_guard lock(mutex_);
  return production_app_id_;
}
std::string SimulatedToolsLibrary::platformName() const {
  std::lock_guard lock(mutex_);
  return platform_name_;
}
bool SimulatedToolsLibrary::debugMode() const {
  std::lock_guard lock(mutex_);
  return debug_;
}
bool SimulatedToolsLibrary::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

// Must be called without mutex_ held, since eventObjectName takes it. Neither the answer delay nor
// never-answer mode applies here; the event is queued at once.
void SimulatedToolsLibrary::SendEvent(const std::string& key, const std::string& value) {
  std::string target = eventObjectName();
  if (target.empty()) return;  // nobody told the library where to answer
  // A braced list of pairs that start with a string becomes a JSON object, and dump escapes quotes
  // and line breaks in the value. By default dump throws when a text is not valid UTF-8.
  NamedMessages::Send(target, "OnReceiveNativeEvent", nlohmann::json{{"key", key}, {"value", value}}.dump());
}

// Sends the result of an async store operation, at once or after the delay. Settings are copied
// under the lock and used after it, so a later change of the delay or event object does not affect
// an answer already under way. Callers must have released mutex_.
void SimulatedToolsLibrary::Answer(const std::string& operation, const std::string& key, const std::string& value) {
  double delay;
  std::string target;
  {
    std::lock_guard lock(mutex_);
    // Never-answer mode silences gets and sets but not removals. The store operation itself has
    // already been done by then.
    if (never_answer_ && operation != "remove") return;
    delay = delay_;
    target = event_object_;
  }
  if (target.empty()) return;
  // The JSON is nested: the inner object is dumped to text and stored as a string in the outer
  // one. For a get of key "a" holding "1", "value" is the text
  // {"key":"a","operation":"get","value":"1"} with its quotes escaped, so a receiver parses twice.
  std::string message = nlohmann::json{{"key", "receivedAsyncValue"},
                                       {"value", nlohmann::json{{"operation", operation}, {"key", key}, {"value", value}}.dump()}}
                            .dump();
  // Even without a delay the answer goes through the main-thread queue, so it doesn't arrive
  // inside the call that asked for it.
  if (delay <= 0) {
    NamedMessages::Send(target, "OnReceiveNativeEvent", message);
    return;
  }
  double due = Time::realtimeSinceStartupAsDouble() + delay;
  // The callback already runs in a main-thread job, so it delivers directly; Send would put the
  // message off by another post.
  PostWhenDue(due, [target, message] { NamedMessages::Deliver(target, "OnReceiveNativeEvent", message); });
}

// Uses a mutex of its own, apart from the mutex_ that guards the simulated state, and releases it
// before the base method runs.
void RecordingToolsLibrary::Add(std::string line) {
  std::lock_guard lock(calls_mutex_);
  calls_.push_back(std::move(line));
}
std::vector<std::string> RecordingToolsLibrary::calls() const {
  std::lock_guard lock(calls_mutex_);
  return calls_;
}
// Searches a copy of the list, so calls recorded meanwhile are not included.
std::vector<std::string> RecordingToolsLibrary::callsOf(const std::string& method) const {
  std::vector<std::string> out;
  // The space after the name keeps longer names out: "getValue" matches "getValue k d" but not
  // "getValueAsync k d". The first comparison catches calls recorded without arguments, such as
  // "init".
  for (const std::string& c : calls())
    if (c == method || c.rfind(method + " ", 0) == 0) out.push_back(c);
  return out;
}
void RecordingToolsLibrary::ClearCalls() {
  std::lock_guard lock(calls_mutex_);
  calls_.clear();
}

// This and the overrides below record first and then call the base class by its qualified name,
// which avoids virtual dispatch back into the override. The line is thus in the list before the
// call takes effect or an answer is queued.
void RecordingToolsLibrary::SetEventObjectName(const std::string& name) {
  Add("setEventObjectName " + name);
  SimulatedToolsLibrary::SetEventObjectName(name);
}
void RecordingToolsLibrary::Init() {
  Add("init");
  SimulatedToolsLibrary::Init();
}
void RecordingToolsLibrary::SetDebugMode(bool enabled) {
  Add(std::string("setDebugMode ") + (enabled ? "true" : "false"));
  SimulatedToolsLibrary::SetDebugMode(enabled);
}
// Arguments are joined by single spaces without quoting, so a key or value that contains spaces
// can't be split back out of the line.
void RecordingToolsLibrary::SetValue(const std::string& key, const std::string& value) {
  Add("setValue " + key + " " + value);
  SimulatedToolsLibrary::SetValue(key, value);
}
// Records the default that was passed, not the value returned.
std::string RecordingToolsLibrary::GetValue(const std::string& key, const std::string& default_value) {
  Add("getValue " + key + " " + default_value);
  return SimulatedToolsLibrary::GetValue(key, default_value);
}
void RecordingToolsLibrary::RemoveValue(const std::string& key) {
  Add("removeValue " + key);
  SimulatedToolsLibrary::RemoveValue(key);
}
bool RecordingToolsLibrary::ContainsDataInPackage(const std::string& data) {
  Add("containsDataInPackage " + data);
  return SimulatedToolsLibrary::ContainsDataInPackage(data);
}
void RecordingToolsLibrary::RequestDeviceId() {
  Add("requestDeviceId");
  SimulatedToolsLibrary::RequestDeviceId();
}
void RecordingToolsLibrary::RequestInstallReferer() {
  Add("requestInstallReferer");
  SimulatedToolsLibrary::RequestInstallReferer();
}
std::string RecordingToolsLibrary::GetInstallReferrer() {
  Add("getInstallReferrer");
  return SimulatedToolsLibrary::GetInstallReferrer();
}
void RecordingToolsLibrary::SetProductionAppId(const std::string& id) {
  Add("setProductionAppId " + id);
  SimulatedToolsLibrary::SetProductionAppId(id);
}
void RecordingToolsLibrary::SetPlatformName(const std::string& name) {
  Add("setPlatformName " + name);
  SimulatedToolsLibrary::SetPlatformName(name);
}
// Adds one line only, because the base method reads the store itself instead of calling the
// virtual GetValue.
void RecordingToolsLibrary::GetValueAsync(const std::string& key, const std::string& default_value) {
  Add("getValueAsync " + key + " " + default_value);
  SimulatedToolsLibrary::GetValueAsync(key, default_value);
}
void RecordingToolsLibrary::SetValueAsync(const std::string& key, const std::string& value) {
  Add("setValueAsync " + key + " " + value);
  SimulatedToolsLibrary::SetValueAsync(key, value);
}
void RecordingToolsLibrary::RemoveValueAsync(const std::string& key) {
  Add("removeValueAsync " + key);
  SimulatedToolsLibrary::RemoveValueAsync(key);
}
int RecordingToolsLibrary::GetCurrentlyUsedMemory() {
  Add("getCurrentlyUsedMemory");
  return SimulatedToolsLibrary::GetCurrentlyUsedMemory();
}
int RecordingToolsLibrary::GetTotalAvailableMemory() {
  Add("getTotalAvailableMemory");
  return SimulatedToolsLibrary::GetTotalAvailableMemory();
}

}  // namespace kiln::android
