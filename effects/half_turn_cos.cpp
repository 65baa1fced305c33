/*
 * Wraps std::cos in a function of its own, defined out of line.
 */
#include "effects/half_turn_cos.h"

#include <cmath>

namespace Quorvik::ScriptedAnimations {

float LibraryCos(float x) { return std::cos(x); }

}  // namespace Quorvik::ScriptedAnimations
