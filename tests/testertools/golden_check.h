// Golden-image check of the tester tools' tests: the committed PNGs under
// tests/testertools/golden/. Run with KILN_UPDATE_GOLDEN=1 to write them after a deliberate
// change, look, and commit.
#pragma once

#include "tests/engine/render/golden.h"

namespace Quorvik::test {

inline void ExpectMatchesGolden(const kiln::Texture& img, const std::string& name) {
  kiln::test::ExpectMatchesGoldenIn(std::string(KILN_SOURCE_DIR) + "/tests/testertools/golden", img, name);
}

}  // namespace Quorvik::test
