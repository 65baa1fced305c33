// Replays every fuzz target over its seed corpus and over every input that ever crashed it
// (tests/fuzz/<target>/seeds and .../crashes), in the normal sanitized test build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/fuzz_target.h"

namespace kiln::fuzz {
namespace {

TEST(FuzzReplay, EveryTargetTakesItsSeedsAndPastCrashes) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(KILN_SOURCE_DIR) / "tests/fuzz";
  ASSERT_EQ(Targets().size(), 9u);
  for (const auto& [name, fn] : Targets()) {
    int inputs = 0;
    for (const char* kind : {"seeds", "crashes"}) {
      fs::path dir = root / name / kind;
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(fn(bytes.data(), bytes.size()), 0);
        ++inputs;
      }
    }
    EXPECT_GT(inputs, 0) << name << " has no seeds";
  }
}

}  // namespace
}  // namespace kiln::fuzz
