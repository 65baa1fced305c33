/*
 * Prints a double with at most two decimals, cutting trailing zeros and, on request, the zero
 * before the point.
 */
#include "testertools/number_format.h"

#include <cmath>
#include <cstdio>

namespace Quorvik {

std::string FormatUpToTwoDecimals(double value, bool leading_zero) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // -0.004 prints as "-0.00", which the steps above cut to "-0".
  if (s == "-0") s = "0";
  if (!leading_zero) {
    if (s == "0") return "";
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  }
  return s;
}

}  // namespace Quorvik
