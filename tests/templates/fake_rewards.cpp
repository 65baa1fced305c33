/*
 * Registers FakeRewards with the engine once, outside the header that several tests include.
 */
#include "tests/templates/fake_rewards.h"

#include "engine/data/field_io.h"

KILN_REGISTER(TemplatesTest::FakeRewards)
