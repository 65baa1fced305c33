#pragma once
// Reading dates the way a culture writes them. A date is a point in time with millisecond
// precision, read and compared as written (no time-zone conversion).
#include <chrono>
#include <string>

#include "engine/platform/culture.h"

namespace Quorvik {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// Invariant and US English write month first; Japanese, Chinese, Korean and Hungarian year
// first; the others day first.
DateOrder DateOrderOf(const kiln::CultureInfo& culture);

// Accepts "yyyy-MM-dd[THH:mm[:ss[.fff]]][Z or +HH:MM / -HH:MM]" in every culture (an offset
// moves the date to UTC), and three numbers joined by
// '/', '.' or '-' in the culture's order (a four-digit first number always starts with the
// year; two-digit years are 1950-2049), optionally followed by "H:mm[:ss[.fff]]" and AM/PM.
bool TryParseDate(const std::string& text, const kiln::CultureInfo& culture, DateTime& out, std::string& error);

// The date from its parts; false when they name no calendar date or time of day.
bool MakeDate(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTime& out);

}  // namespace Quorvik
