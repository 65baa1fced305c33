#include "tests/core/kit/kit_fixture.h"

namespace QuorvikTest {

void KitTest::ResetKit() {}

}  // namespace QuorvikTest
