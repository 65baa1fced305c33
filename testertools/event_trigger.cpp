/*
 * Registers the component whose enable and disable handlers are inline in its header.
 */
#include "testertools/event_trigger.h"

#include "engine/data/field_io.h"

KILN_REGISTER(Quorvik::EventTrigger)
