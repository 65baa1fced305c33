/*
 * Registers both scene component types from the header with the engine.
 */
#include "core/kit_scene_components.h"

KILN_REGISTER(Quorvik::IntroSceneController)
KILN_REGISTER(Quorvik::CanvasHelper)
