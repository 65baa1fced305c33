/*
 * Registers the component; its fields and defaults live in the header.
 */
#include "engine/ui/canvas_group.h"

KILN_REGISTER(kiln::CanvasGroup)
