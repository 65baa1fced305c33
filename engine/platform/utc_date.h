#pragma once
// UtcDate: the game's calendar arithmetic, always in UTC: day numbers since 1970-01-01 and the
// binary date value (100 ns ticks since 0001-01-01, bit 63 set and bit 62 clear for a UTC time)
// that saved data keeps. Local time is only for what the player is shown.
#include <chrono>
#include <cstdint>
#include <string>

namespace kiln {

struct UtcDate {
  using TimePoint = std::chrono::system_clock::time_point;

  // Ticks (100 ns) from 0001-01-01 00:00 to 1970-01-01 00:00.
  static constexpr int64_t kEpochTicks = 621355968000000000LL;
  // 120 years of ticks: the range around 1970 that FromTicks keeps (1850 .. 2090).
  static constexpr int64_t kSpanTicks = 120LL * 36524LL * 864000000000LL / 100;
  static constexpr uint64_t kTicksMask = (1ULL << 62) - 1;  // bits 0-61 of a binary value

  // Whole days from 1970-01-01 00:00 UTC to `t`, truncated toward zero.
  static int64_t DayNumber(TimePoint t);
  // UTC ticks of `t`.
  static int64_t Ticks(TimePoint t);
  // Ticks outside 1850 .. 2090 read as the nearest end of that range.
  static TimePoint FromTicks(int64_t ticks);
  // The binary value of a UTC time: bit 63 set, bit 62 clear, bits 0-61 the ticks.
  static int64_t ToBinary(TimePoint t);
  // Reads a binary value: bit 63 set = UTC ticks in bits 0-61; bit 63 clear = raw ticks taken
  // as UTC. Negative raw ticks read as the earliest time.
  static TimePoint FromBinary(int64_t value);
  // The stored text of a binary value; anything that is not a whole number reads as `fallback`.
  static int64_t ParseBinary(const std::string& text, int64_t fallback = 0);
};

}  // namespace kiln
