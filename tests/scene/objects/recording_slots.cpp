/*
 * Registers the recording component once, apart from the header that several tests share.
 */
#include "tests/scene/objects/objects_fixture.h"

KILN_REGISTER(VellumTest::RecordingSlots)
