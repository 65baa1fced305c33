/*
 * Keeps the current referrer source in one slot shared by the process and supplies the default
 * source, which can answer only from saved data.
 */
#include "core/install_referrer_source.h"

#include "engine/sdk/backend_slot.h"

namespace Quorvik {
namespace {
kiln::BackendSlot<InstallReferrerSource, NoInstallReferrerSource> slot;
}  // namespace

std::shared_ptr<InstallReferrerSource> InstallReferrerSource::Current() { return slot.Current(); }
void InstallReferrerSource::Set(std::shared_ptr<InstallReferrerSource> source) { slot.Set(std::move(source)); }

void NoInstallReferrerSource::RequestInstallReferer(Listener on_received) {
  if (!on_received) return;
  // Answers within the call itself; with nothing saved, the listener isn't called.
  if (std::optional<InstallRefererData> saved = InstallRefererData::TryGetFromSavedData()) on_received(*saved);
}

}  // namespace Quorvik
