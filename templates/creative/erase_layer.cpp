/*
 * Registers EraseLayer, a marker component with no behaviour of its own.
 */
#include "templates/creative/erase_layer.h"

KILN_REGISTER(Vellum::EraseLayer)
