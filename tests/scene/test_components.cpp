/*
 * Registers the four test components by type, so scene JSON can create them.
 */
#include "tests/scene/test_components.h"

KILN_REGISTER(VellumTest::FakeAnimator)
KILN_REGISTER(VellumTest::WaitingTemplate)
KILN_REGISTER(VellumTest::SkippingTemplate)
KILN_REGISTER(VellumTest::MapTemplate)
