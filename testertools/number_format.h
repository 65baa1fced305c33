#pragma once
// Invariant number texts of the console: "0.##" (at most two decimals, trailing zeros dropped)
// and ".##" (the same without the zero before the point for values below 1).
#include <string>

namespace Quorvik {

std::string FormatUpToTwoDecimals(double value, bool leading_zero);

}  // namespace Quorvik
