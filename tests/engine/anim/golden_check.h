// Golden-image check of the animation tests: the committed PNGs under tests/engine/anim/golden/.
// Run with KILN_UPDATE_GOLDEN=1 to write them after a deliberate change, look, and commit.
#pragma once

#include "tests/engine/render/golden.h"

namespace kiln::test {

inline void ExpectMatchesAnimGolden(const Texture& img, const std::string& name) {
  ExpectMatchesGoldenIn(std::string(KILN_SOURCE_DIR) + "/tests/engine/anim/golden", img, name);
}

}  // namespace kiln::test
