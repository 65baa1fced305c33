/*
 * Backs the static Current and Set of both hooks with one file-local slot per hook type, so all ad
 * code reaches the same installed instance; Set hands its shared pointer over to the slot.
 */
#include "ads/ad_analytics_hook.h"
#include "ads/ad_console_hook.h"
#include "engine/sdk/backend_slot.h"

namespace Quorvik {

namespace {
kiln::BackendSlot<AdAnalyticsHook, AdAnalyticsHook> analytics_slot;
kiln::BackendSlot<AdConsoleHook, AdConsoleHook> console_slot;
}  // namespace

std::shared_ptr<AdAnalyticsHook> AdAnalyticsHook::Current() { return analytics_slot.Current(); }
void AdAnalyticsHook::Set(std::shared_ptr<AdAnalyticsHook> hook) { analytics_slot.Set(std::move(hook)); }
std::shared_ptr<AdConsoleHook> AdConsoleHook::Current() { return console_slot.Current(); }
void AdConsoleHook::Set(std::shared_ptr<AdConsoleHook> hook) { console_slot.Set(std::move(hook)); }

}  // namespace Quorvik
