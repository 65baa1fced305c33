/*
 * Keeps the registration of Recorder in a single translation unit.
 */
#include "tests/engine/core/recorder.h"

KILN_REGISTER(kiln::test::Recorder)
