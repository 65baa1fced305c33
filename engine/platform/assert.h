// KILN_ASSERT(condition[, fallback statement]): a check of something only a programming error
// can break. When it fails, builds with KILN_ASSERTS_ABORT (the sanitized test build) stop at
// once with the file and line; other builds log one error line and run the fallback, so the
// game carries on safely:   KILN_ASSERT(index < size(), return nullptr);
#pragma once

namespace kiln {
// Reports a failed check; aborts when asserts abort.
void AssertFailed(const char* condition, const char* file, int line);
// Whether a failed check aborts in this build.
bool AssertsAbort();
}  // namespace kiln

#define KILN_ASSERT(condition, ...)                             \
  do {                                                          \
    if (!(condition)) {                                         \
      ::kiln::AssertFailed(#condition, __FILE__, __LINE__);     \
      __VA_OPT__(__VA_ARGS__;)                                  \
    }                                                           \
  } while (0)
