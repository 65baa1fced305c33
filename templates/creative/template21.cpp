/*
 * Registers the scene template, whose only override is in its header.
 */
#include "templates/creative/template21.h"

KILN_REGISTER(Vellum::Template21)
