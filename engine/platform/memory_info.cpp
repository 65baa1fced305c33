/*
 * Takes memory figures from glibc, /proc and sysconf afresh on each call and keeps no state.
 */
#include "engine/platform/memory_info.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace kiln {

namespace {

int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int64_t MemoryInfo::usedHeapSizeBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  struct mallinfo2 info = mallinfo2();
  // Blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both are
  // added.
  int64_t used = static_cast<int64_t>(info.uordblks) + static_cast<int64_t>(info.hblkhd);
  if (used > 0) return used;
#endif
  return ResidentBytes();
}

int MemoryInfo::systemMemorySizeMB() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Multiplied in 64 bits: 1048576 pages of 4096 bytes give 4096.
  return static_cast<int>(static_cast<int64_t>(pages) * page_size / (1024 * 1024));
}

}  // namespace kiln
