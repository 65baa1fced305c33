#include "engine/platform/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/debug.h"

namespace kiln {

void AssertFailed(const char* condition, const char* file, int line) {
  std::string where = std::string(file) + ":" + std::to_string(line);
#ifdef KILN_ASSERTS_ABORT
  std::fprintf(stderr, "%s: assertion failed: %s\n", where.c_str(), condition);
  std::abort();
#else
  Debug::LogError("Assertion failed at " + where + ": " + condition);
#endif
}

bool AssertsAbort() {
#ifdef KILN_ASSERTS_ABORT
  return true;
#else
  return false;
#endif
}

}  // namespace kiln
