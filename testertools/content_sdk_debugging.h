#pragma once
// ContentSDKDebugging: the tester console's "SDK Debugging" tab. Class-wide it holds the kit's
// SDK log queue and the list of services registered for debugging (both stored in
// SDKDebugStore, so services log without linking the tester tools); the live tab makes one
// switch row per registered service, also for services that registered before it existed.
#include <memory>
#include <vector>

#include "core/sdk_debug.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "testertools/sdk_debugging_entry.h"

namespace Quorvik {

class ContentSDKDebugging : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentSDKDebugging, kiln::MonoBehaviour)

 public:
  // The live tab; empty until a console made one, and again once it is destroyed.
  static ContentSDKDebugging* instance() { return instance_.get(); }

  // The log queue, newest first: a copy, and the drain that the log view uses (oldest first).
  static std::vector<SDKLog> logQueue() { return SDKDebugStore::Snapshot(); }
  static bool TakeOldestLog(SDKLog& out) { return SDKDebugStore::TakeOldest(out); }
  static std::vector<ServiceName> activated_debug_services() { return SDKDebugStore::Services(); }

  // Registers a service: a row at once when the tab exists; in every case the service is
  // remembered. SDKDebug::InitDebugService ends here.
  static void InitDebugService(ServiceName service);

  // Called once by the console: a second tab removes itself; the first makes the rows.
  void Init();

  // This tab's rows, in order.
  const std::vector<std::shared_ptr<SDKDebuggingEntry>>& rows() const { return rows_; }

  // Makes a switch row for the service on this tab.
  void AddRow(ServiceName service);
  // Shows or hides every live SDK log row of the service.
  static void ShowServiceRows(int filter, bool visible);

 private:
  static inline kiln::Ref<ContentSDKDebugging> instance_;
  std::vector<std::shared_ptr<SDKDebuggingEntry>> rows_;
};

}  // namespace Quorvik
