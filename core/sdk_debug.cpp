/*
 * Names the kit's services, reads their test-mode switches and keeps their log lines for a reader
 * to collect. SDKDebug::Log stamps a line and hands it to SDKDebugStore, which adds at the front
 * of a deque and takes from the back, so lines come out in the order they were logged.
 * InitDebugService adds to the service list and notifies the one listener. Lines, list and
 * listener share one mutex, and the private accessors return bare references without locking, so a
 * caller must hold Mutex() first.
 */
#include "core/sdk_debug.h"

#include <ctime>
#include <cstdio>

#include "core/kit_service.h"
#include "core/saved_data.h"
#include "engine/routine/time.h"

namespace Quorvik {

// These strings become part of saved-data keys through TestModeKey, so changing one loses the
// switch a tester has already stored. A value outside the enumeration falls past the switch and
// gives "".
std::string SDKDebug::NameOf(ServiceName s) {
  switch (s) {
    case ServiceName::QuorAds: return "QuorAds";
    case ServiceName::AdNetwork1: return "AdNetwork1";
    case ServiceName::KidSafeNetwork3: return "KidSafeNetwork3";
    case ServiceName::KidSafeNetwork4: return "KidSafeNetwork4";
    case ServiceName::MediationNetwork: return "MediationNetwork";
    case ServiceName::AdNetwork5Mediation: return "AdNetwork5Mediation";
    case ServiceName::StatsTracker: return "StatsTracker";
    case ServiceName::AdNetwork21: return "AdNetwork21";
    case ServiceName::QuorTools: return "QuorTools";
    case ServiceName::KilnMediation: return "KilnMediation";
    case ServiceName::MediationNetworkAnalytics: return "MediationNetworkAnalytics";
    case ServiceName::DeepLinking: return "DeepLinking";
    case ServiceName::CorvaneMediation: return "CorvaneMediation";
    case ServiceName::KilnAnalytics: return "KilnAnalytics";
    case ServiceName::AdNetwork23: return "AdNetwork23";
    case ServiceName::AdNetwork24: return "AdNetwork24";
    case ServiceName::AdNetwork25: return "AdNetwork25";
    case ServiceName::QuorPulse: return "QuorPulse";
  }
  return "";
}

std::string SDKDebug::TestModeKey(ServiceName s) { return "SDKDebugging_" + NameOf(s) + "_enabled"; }

void SDKDebug::Log(ServiceName s, const std::string& message) {
  SDKDebugStore::Push(SDKLog(s, message, kiln::Time::Now()));
}

void SDKDebug::InitDebugService(ServiceName s) { SDKDebugStore::AddService(s); }

// A key that was never saved reads as 0, so test mode is off by default.
bool SDKDebug::IsServiceInTestMode(ServiceName s) { return SavedData::GetInt(TestModeKey(s), 0) == 1; }

std::string SDKLog::FormatDate(std::chrono::system_clock::time_point date) {
  using namespace std::chrono;
  std::time_t t = system_clock::to_time_t(date);
  // localtime_r fills this local struct, where localtime would share one static result between
  // threads.
  std::tm local{};
  localtime_r(&t, &local);
  // The remainder takes the sign of the count, so a time before 1970 can give a negative one: -250
  // becomes 750 once 1000 is added, which keeps a minus sign out of the three-digit field.
  auto ms = duration_cast<milliseconds>(date.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
  return buf;
}

// Here and in the three accessors below, a function-local static is built on first use, so a
// service may log while other globals are still being initialised.
std::mutex& SDKDebugStore::Mutex() {
  static std::mutex m;
  return m;
}
std::deque<SDKLog>& SDKDebugStore::Lines() {
  static std::deque<SDKLog> lines;
  return lines;
}
std::vector<ServiceName>& SDKDebugStore::ServiceList() {
  static std::vector<ServiceName> list;
  return list;
}
std::function<void(ServiceName)>& SDKDebugStore::Listener() {
  static std::function<void(ServiceName)> listener;
  return listener;
}

// The facade is called on the main thread, but a lock costs nothing here and keeps a stray
// worker-thread caller from corrupting the queue.
void SDKDebugStore::Push(SDKLog line) {
  std::lock_guard lock(Mutex());
  auto& lines = Lines();
  lines.push_front(std::move(line));
  while (lines.size() > MAX_LINES) lines.pop_back();
}

// On an empty queue out is left untouched. Lines pushed between two calls go to the other end and
// do not disturb the order.
bool SDKDebugStore::TakeOldest(SDKLog& out) {
  std::lock_guard lock(Mutex());
  auto& lines = Lines();
  if (lines.empty()) return false;
  out = std::move(lines.back());
  lines.pop_back();
  return true;
}

std::vector<SDKLog> SDKDebugStore::Snapshot() {
  std::lock_guard lock(Mutex());
  // The returned copy is built before the lock is released, so the caller can walk it without
  // holding the mutex.
  return {Lines().begin(), Lines().end()};
}

size_t SDKDebugStore::Count() {
  std::lock_guard lock(Mutex());
  return Lines().size();
}

void SDKDebugStore::ClearLines() {
  std::lock_guard lock(Mutex());
  Lines().clear();
}

void SDKDebugStore::AddService(ServiceName s) {
  std::function<void(ServiceName)> listener;
  {
    std::lock_guard lock(Mutex());
    ServiceList().push_back(s);
    // The listener is copied because SetServiceListener may replace it once the lock is gone. The
    // service is already in the list by then, so a listener that calls Services() finds it.
    listener = Listener();
  }
  if (listener) listener(s);  // outside the lock: the tab may read the list while making rows
}

std::vector<ServiceName> SDKDebugStore::Services() {
  std::lock_guard lock(Mutex());
  return ServiceList();
}

void SDKDebugStore::SetServiceListener(std::function<void(ServiceName)> listener) {
  std::lock_guard lock(Mutex());
  // An empty function switches notification off, since AddService tests the listener before
  // calling it.
  Listener() = std::move(listener);
}

void SDKDebugStore::ResetForTests() {
  // The listener stays installed; only the lines and the service list are emptied.
  std::lock_guard lock(Mutex());
  Lines().clear();
  ServiceList().clear();
}

}  // namespace Quorvik

QUORVIK_KIT_SERVICE(SDKDebug, {.name = "SDKDebug", .order = 0, .reset = [] { Quorvik::SDKDebugStore::ResetForTests(); }})
