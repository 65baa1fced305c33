#include "testertools/content_sdk_debugging.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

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
  for (ServiceName s : SDKDebugStore::Services()) AddRow(s);
}

void ContentSDKDebugging::AddRow(ServiceName service) { rows_.push_back(SDKDebuggingEntry::Create(service)); }

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentSDKDebugging)
