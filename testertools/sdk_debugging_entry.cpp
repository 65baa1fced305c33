/*
 * Keeps one on/off row per service in step with its saved switch. Create makes the row and Init
 * loads it; OnClick flips, saves, redraws and only then notifies, so a callback finds the new
 * state already stored.
 */
#include "testertools/sdk_debugging_entry.h"

#include "core/saved_data.h"

namespace Quorvik {

std::vector<std::shared_ptr<SDKDebuggingEntry>>& SDKDebuggingEntry::instances() {
  static std::vector<std::shared_ptr<SDKDebuggingEntry>> rows;
  return rows;
}

std::shared_ptr<SDKDebuggingEntry> SDKDebuggingEntry::Create(ServiceName service) {
  auto row = std::make_shared<SDKDebuggingEntry>();
  row->Init(service);
  return row;
}

void SDKDebuggingEntry::Init(ServiceName service) {
  // The lock is empty unless a shared_ptr owns the row. Each Init call appends again, so call it
  // once.
  if (auto self = weak_from_this().lock()) instances().push_back(self);
  filter = static_cast<int>(service);
  textTitle = SDKDebug::NameOf(service);
  // Only a stored 1 means on.
  isEnabled = SavedData::GetInt(SDKDebug::TestModeKey(service), 0) == 1;
  Refresh();
}

void SDKDebuggingEntry::OnClick() {
  isEnabled = !isEnabled;
  SavedData::SetInt(SDKDebug::TestModeKey(static_cast<ServiceName>(filter)), isEnabled ? 1 : 0);
  Refresh();
  if (onFilterChanged) onFilterChanged(filter, isEnabled);
}

void SDKDebuggingEntry::Refresh() {
  textButton = isEnabled ? TEXT_ENABLED : TEXT_DISABLED;
  imgColor = isEnabled ? kiln::Color::green() : kiln::Color::red();
}

}  // namespace Quorvik
