/*
 * Waits for web requests first, so that late replies do not land in freshly reset services.
 */
#include "tests/core/kit/kit_fixture.h"

#include "core/kit_service.h"
#include "engine/platform/web_request.h"

namespace QuorvikTest {

void KitTest::ResetKit() {
  kiln::Http::WaitAll(5);
  Quorvik::KitServices::ResetAllForTests();
}

}  // namespace QuorvikTest
