/*
 * Exercises KILN_ASSERT in both of its behaviours, choosing at run time by AssertsAbort: either
 * the process dies with the condition in its message, or the error is logged and the fallback
 * statement runs.
 */
#include "engine/platform/assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/debug.h"

namespace kiln {
namespace {

int Checked(int* p) {
  KILN_ASSERT(p != nullptr, return -1);
  return *p;
}

TEST(Assert, AFailedCheckStopsTheTestBuildOrLogsAndRunsTheFallback) {
  int v = 4;
  EXPECT_EQ(Checked(&v), 4);
  if (AssertsAbort()) {
    EXPECT_DEATH(Checked(nullptr), "assertion failed: p != nullptr");
    // The death check ran in a child process; going on here would abort the test process itself at
    // the next failed check.
    return;
  }
  std::vector<std::string> errors;
  int id = Debug::AddLogHook([&](LogType t, const std::string& m) {
    if (t == LogType::Error) errors.push_back(m);
  });
  EXPECT_EQ(Checked(nullptr), -1);
  Debug::RemoveLogHook(id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("p != nullptr"), std::string::npos);
}

}  // namespace
}  // namespace kiln
