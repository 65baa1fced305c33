#pragma once
// The cultures the tolerant number and date readers walk through when the current culture and
// the one remembered from an earlier success both fail. Invariant first, then by name.
#include <vector>

#include "engine/platform/culture.h"

namespace Quorvik {

const std::vector<kiln::CultureInfo>& KnownCultures();

}  // namespace Quorvik
