#include "testertools/content_sdk_debugging.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "testertools/log_entry.h"

namespace Quorvik {

namespace {
// From the moment the tester tools are loaded, every registration reaches the live tab.
[[maybe_unused]] const bool listener_installed = [] {
  SDKDebugStore::SetServiceListener([](ServiceName s) {
    if (ContentSDKDebugging* tab = ContentSDKDebugging::instance()) tab->AddRow(s);
  });
  return true;
}();
}  // namespace

void ContentSDKDebugging::InitDebugService(ServiceName service) { SDKDebugStore::AddService(service); }

void ContentSDKDebugging::Init() {
  if (instance_ && instance_.get() != this) {
    kiln::DestroyImmediate(this);
    return;
  }
  instance_.reset(this);
  rows_.clear();
  // Rows made before the tab (by registrations) steer the log rows too.
  for (const auto& row : SDKDebuggingEntry::instances())
    if (!row->onFilterChanged) row->onFilterChanged = ShowServiceRows;
  for (ServiceName s : SDKDebugStore::Services()) AddRow(s);
}

void ContentSDKDebugging::AddRow(ServiceName service) {
  auto row = SDKDebuggingEntry::Create(service);
  row->onFilterChanged = ShowServiceRows;
  rows_.push_back(row);
}

void ContentSDKDebugging::ShowServiceRows(int filter, bool visible) {
  for (SDKDebuggingLogEntry* e : SDKDebuggingLogEntry::instances())
    if (e->filter == filter) e->gameObject()->SetActive(visible);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentSDKDebugging)
