#include "engine/platform/utc_date.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kiln {

namespace {
using Ticks100ns = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
}

int64_t UtcDate::DayNumber(TimePoint t) {
  auto s = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  return s / 86400;  // C++ division truncates toward zero
}

int64_t UtcDate::Ticks(TimePoint t) {
  return std::chrono::duration_cast<Ticks100ns>(t.time_since_epoch()).count() + kEpochTicks;
}

UtcDate::TimePoint UtcDate::FromTicks(int64_t ticks) {
  // The clock holds about 290 years around 1970: earlier times read as the earliest one kept,
  // far enough from now that a difference with now still fits.
  int64_t since = ticks - kEpochTicks;
  since = std::clamp(since, -kSpanTicks, kSpanTicks);
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Ticks100ns(since)));
}

int64_t UtcDate::ToBinary(TimePoint t) {
  uint64_t ticks = static_cast<uint64_t>(Ticks(t)) & kTicksMask;
  return static_cast<int64_t>((1ULL << 63) | ticks);
}

UtcDate::TimePoint UtcDate::FromBinary(int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  int64_t ticks = (bits >> 63) ? static_cast<int64_t>(bits & kTicksMask) : (value < 0 ? 0 : value);
  return FromTicks(ticks);
}

int64_t UtcDate::ParseBinary(const std::string& text, int64_t fallback) {
  if (text.empty()) return fallback;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0') return fallback;
  return v;
}

}  // namespace kiln
