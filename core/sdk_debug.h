#pragma once
// SDKDebug: the logging facade of the kit's services. A service logs tester-facing lines under
// its service id into one shared queue (newest first) that the tester tools' log view drains;
// it registers its id once so that testers get a switch row for it, and asks whether a tester
// switched it to test mode. Plain diagnostics go to the engine log instead.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Quorvik {

struct SDKDebug {
  enum class ServiceName : int {
    QuorAds = 0,
    AdNetwork1 = 1,
    KidSafeNetwork3 = 2,
    KidSafeNetwork4 = 3,
    MediationNetwork = 4,
    AdNetwork5Mediation = 5,
    StatsTracker = 6,
    AdNetwork21 = 7,
    QuorTools = 9,
    KilnMediation = 11,
    MediationNetworkAnalytics = 12,
    DeepLinking = 13,
    CorvaneMediation = 14,
    KilnAnalytics = 15,
    AdNetwork23 = 16,
    AdNetwork24 = 17,
    AdNetwork25 = 18,
    QuorPulse = 19,
  };

  // Inserts a line stamped with the local time at the head of the log queue.
  static void Log(ServiceName service_name, const std::string& message);
  // Registers the service with the tester tools (a switch row now or when the tab is made).
  static void InitDebugService(ServiceName service_name);
  // True exactly when the saved int "SDKDebugging_<name>_enabled" is 1.
  static bool IsServiceInTestMode(ServiceName service_name);

  // The enumeration name as stored in saved-data keys ("StatsTracker"); "" for an unknown value.
  static std::string NameOf(ServiceName service_name);
  // "SDKDebugging_" + name + "_enabled".
  static std::string TestModeKey(ServiceName service_name);
};

using ServiceName = SDKDebug::ServiceName;

// One queued line.
struct SDKLog {
  SDKLog(ServiceName service_name, std::string message, std::chrono::system_clock::time_point date)
      : service_name(service_name), message(std::move(message)), date(date) {}
  ServiceName service_name;
  std::string message;
  std::chrono::system_clock::time_point date;

  // date as "yyyy-MM-dd HH:mm:ss.fff" in local time.
  std::string FormattedDate() const { return FormatDate(date); }
  // "yyyy-MM-dd HH:mm:ss.fff" in local time.
  static std::string FormatDate(std::chrono::system_clock::time_point when);
  // What the tester view shows: message + "\n" + date + "\n".
  std::string DisplayText() const { return message + "\n" + FormattedDate() + "\n"; }
};

// The storage behind the tester tools' log queue and their list of registered services. It is
// kept here, below the tester tools, so that every service can log without linking them; the
// SDK Debugging tab reads and drains it. The queue holds the newest MAX_LINES lines: a run in
// which nobody opens the tester view must not grow without bound.
class SDKDebugStore {
 public:
  static constexpr size_t MAX_LINES = 1000;

  static void Push(SDKLog line);  // at the head; drops the oldest beyond MAX_LINES
  // Takes the oldest line off the end; false when the queue is empty.
  static bool TakeOldest(SDKLog& out);
  static std::vector<SDKLog> Snapshot();  // newest first
  static size_t Count();
  static void ClearLines();

  // Services in order of registration, duplicates kept.
  static void AddService(ServiceName service_name);
  static std::vector<ServiceName> Services();
  // Called for every registration from now on (the tester tab makes its row there).
  static void SetServiceListener(std::function<void(ServiceName)> listener);

  static void ResetForTests();

 private:
  static std::mutex& Mutex();
  static std::deque<SDKLog>& Lines();
  static std::vector<ServiceName>& ServiceList();
  static std::function<void(ServiceName)>& Listener();
};

}  // namespace Quorvik
