#pragma once
// Memory figures of the running process and the device, as the performance overlay shows them.
#include <cstdint>

namespace kiln {

struct MemoryInfo {
  // Bytes of heap the program uses now (allocator statistics; the resident set when the
  // allocator keeps none, as under a sanitizer).
  static int64_t usedHeapSizeBytes();
  // The device's physical memory in megabytes; 0 when unknown.
  static int systemMemorySizeMB();
};

}  // namespace kiln
