// Golden-image check of the creative template tests: the committed PNGs under
// tests/templates/creative/golden/. Run with KILN_UPDATE_GOLDEN=1 to write them after a
// deliberate change, look, and commit.
#pragma once

#include "tests/engine/render/golden.h"

namespace TemplatesTest {

inline void ExpectMatchesGolden(const kiln::Texture& img, const std::string& name) {
  kiln::test::ExpectMatchesGoldenIn(std::string(KILN_SOURCE_DIR) + "/tests/templates/creative/golden", img, name);
}

}  // namespace TemplatesTest
