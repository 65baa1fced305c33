/*
 * Destroys its own game object on Start, leaving nothing on screen.
 */
#include "testertools/debug_info_ui.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"

void DebugInfoUI::Start() { kiln::Destroy(gameObject()); }

KILN_REGISTER(DebugInfoUI)
