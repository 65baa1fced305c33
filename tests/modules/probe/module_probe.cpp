/*
 * Registers the ModuleProbe component, whose field table is in the header.
 */
#include "tests/modules/probe/module_probe.h"

#include "engine/data/field_io.h"

KILN_REGISTER(KilnProbe::ModuleProbe)
