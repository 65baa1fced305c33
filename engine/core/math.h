// The engine's value types live in engine/math, below the data layer; this name stays for the
// code that includes them from here.
#pragma once

#include "engine/math/math.h"
