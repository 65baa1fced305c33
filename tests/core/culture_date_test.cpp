// ISO dates with a zone: "Z" and offsets move the date to UTC; bad offsets are refused.
#include "core/culture_date.h"

#include <gtest/gtest.h>

namespace {

// Parses each text with TryParseDate under the invariant culture, then parses the expected UTC
// text the same way and compares the two dates. The offset is subtracted from the local time:
// 10:20:30 at -0530 becomes 15:50:30, and 00:10 at +01 falls back to 23:10 of the day before.
TEST(CultureDateTest, IsoDatesWithZonesAndOffsets) {
  struct Case {
    const char* text;
    bool ok;
    const char* utc;  // "yyyy-MM-dd HH:mm:ss" when ok
  } cases[] = {
      {"2026-03-04T10:20:30Z", true, "2026-03-04 10:20:30"},
      {"2026-03-04T10:20:30+02:00", true, "2026-03-04 08:20:30"},
      {"2026-03-04T10:20:30-0530", true, "2026-03-04 15:50:30"},
      {"2026-03-04T00:10:00+01", true, "2026-03-03 23:10:00"},
      {"2026-03-04T10:20:30.250+00:00", true, "2026-03-04 10:20:30"},
      {"2026-03-04T10:20:30", true, "2026-03-04 10:20:30"},
      {"2026-03-04T10:20:30+2:00", false, ""},
      {"2026-03-04T10:20:30+15:00", false, ""},
      {"2026-03-04T10:20:30+02:61", false, ""},
      {"2026-03-04T10:20:30+", false, ""},
  };
  for (const auto& c : cases) {
    Quorvik::DateTime out;
    std::string error;
    bool ok = Quorvik::TryParseDate(c.text, kiln::Culture::Invariant(), out, error);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (!ok || !c.ok) continue;
    Quorvik::DateTime want;
    ASSERT_TRUE(Quorvik::TryParseDate(c.utc, kiln::Culture::Invariant(), want, error));
    // Flooring to whole seconds lets the .250 case match an expected text that has no fraction.
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(out), want) << c.text;
  }
}

}  // namespace
