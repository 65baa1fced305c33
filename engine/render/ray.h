// Ray lives with the engine's math; kept here for the render code that includes it by this path.
#pragma once

#include "engine/core/ray.h"
