/*
 * Registers a component whose behaviour is written entirely in its header.
 */
#include "templates/creative/slicing/template41_play_obj.h"

#include "engine/data/field_io.h"

KILN_REGISTER(Vellum::Template41PlayObj)
