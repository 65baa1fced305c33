/*
 * Registers the component, whose behaviour sits wholly in its class body.
 */
#include "templates/creative/salon/template52_play_obj.h"

#include "engine/data/field_io.h"

KILN_REGISTER(Vellum::Template52PlayObj)
