/*
 * Registers the ObjectSubType component with the engine; it has no other code.
 */
#include "scene/object_sub_type.h"

KILN_REGISTER(Vellum::ObjectSubType)
