/*
 * Registers each plain scene type of the header with the engine; the lines here match the header's
 * macro list, so change both together.
 */
#include "progression/plain_templates.h"

#include "engine/data/field_io.h"

KILN_REGISTER(Quorvik::Template1)
KILN_REGISTER(Quorvik::Template2)
KILN_REGISTER(Quorvik::Template4)
KILN_REGISTER(Quorvik::Template24)
KILN_REGISTER(Quorvik::Template28)
KILN_REGISTER(Quorvik::Template29)
KILN_REGISTER(Quorvik::Template30)
KILN_REGISTER(Quorvik::Template31)
KILN_REGISTER(Quorvik::Template33)
KILN_REGISTER(Quorvik::Template35)
KILN_REGISTER(Quorvik::Template36)
KILN_REGISTER(Quorvik::Template56)
KILN_REGISTER(Quorvik::Template57)
KILN_REGISTER(Quorvik::Template58)
