/*
 * Answers the referrer request inside the call itself, before it returns, and reads memory from
 * the engine.
 */
#include "core/quor_tools_dummy.h"

#include "core/quor_tools.h"
#include "engine/platform/memory_info.h"

namespace Quorvik::Tools {

void QuorToolsDummy::RequestInstallReferer() {
  QuorTools::TryInvokeEvent(QuorTools::EVENT_ON_RECEIVED_INSTALL_REFERER, INSTALL_REFERRER);
}

int32_t QuorToolsDummy::GetCurrentlyUsedMemory() {
  // Bytes to megabytes: 3670016 / 1048576 is 3.5 and gives 3.
  return static_cast<int32_t>(kiln::MemoryInfo::usedHeapSizeBytes() / 1048576);
}

int32_t QuorToolsDummy::GetTotalAvailableMemory() { return kiln::MemoryInfo::systemMemorySizeMB(); }

}  // namespace Quorvik::Tools
