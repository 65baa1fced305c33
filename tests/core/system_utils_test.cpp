/*
 * Feeds bundle ids, version texts, language names, date texts and empty optionals to static
 * conversions and compares the results with worked values. Some of them fall back on the
 * application or the current culture, which are process-wide, so the fixture resets both before
 * and after a test. Input that cannot be converted has to give a fallback value, and where a
 * LogCapture is in scope its log lines are counted too.
 */
#include "core/system_utils.h"

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "log_capture.h"

using namespace Quorvik;
using QuorvikTest::LogCapture;

namespace {

// A gtest ASSERT cannot be used in a function that returns a value, so a bad date is reported here
// and the test goes on.
DateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateTime out;
  EXPECT_TRUE(MakeDate(y, mo, d, h, mi, s, 0, out));
  return out;
}

class SystemUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kiln::Application::ResetForTests();
    kiln::Culture::SetCurrent(kiln::Culture::Invariant());
    // A culture kept by an earlier test could otherwise still be set where the date tests expect
    // none.
    SystemUtils::current_culture.reset();
  }
  void TearDown() override {
    kiln::Application::ResetForTests();
    kiln::Culture::SetCurrent(kiln::Culture::Invariant());
  }
};

}  // namespace

TEST_F(SystemUtilsTest, BundleIdDropsOnlyALeadingAirPrefix) {
  EXPECT_EQ(SystemUtils::GetBundleID("air.com.example.game"), "com.example.game");
  EXPECT_EQ(SystemUtils::GetBundleID("com.example.air.game"), "com.example.air.game");
  kiln::Application::SetIdentifier("air.com.quorvik.app.test");
  EXPECT_EQ(SystemUtils::GetBundleID(), "com.quorvik.app.test");
}

TEST_F(SystemUtilsTest, VersionStringsAndCodes) {
  // A part weighs 1000 times the part to its right: 1.2.3 is 1 x 1000000 + 2 x 1000 + 3, and 2.10
  // is 2 x 1000 + 10. Spaces around a part are accepted.
  struct Case {
    const char* version;
    int32_t code;
  } cases[] = {{"1.2.3", 1002003}, {"2.10", 2010}, {"7", 7}, {"0.0.1", 1}, {" 1 . 2 ", 1002}};
  for (const Case& c : cases) EXPECT_EQ(SystemUtils::ConvertVersionStringToCode(c.version), c.code) << c.version;
  EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(1002003), "1_2_3");
  // The way back gives three parts, so 2010 gains a leading 0 and is not the text it came from.
  EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(2010), "0_2_10");
}

TEST_F(SystemUtilsTest, BadVersionStringsGiveMinusOneWithTheirOwnErrorLine) {
  LogCapture log;
  for (const char* bad : {"1.2.x", "", "1..2", "1.2,3"}) EXPECT_EQ(SystemUtils::ConvertVersionStringToCode(bad), -1) << bad;
  EXPECT_EQ(log.Count("string parameter couldn't be converted into an int"), 4);
  // These are digits throughout but too large for int32_t: 3000 in the fourth place from the right
  // stands for 3000 x 1000000000. They are logged differently from unreadable text.
  for (const char* big : {"3000.1.1.1", "99999999999"}) EXPECT_EQ(SystemUtils::ConvertVersionStringToCode(big), -1) << big;
  EXPECT_EQ(log.Count("CHECKED and CAUGHT: "), 2);
}

TEST_F(SystemUtilsTest, LanguageCodes) {
  EXPECT_EQ(SystemUtils::GetSystemLanguageISOCode(), "en");
  // Names without a code of their own, such as ChineseSimplified, come out as en.
  struct Case {
    const char* language;
    const char* code;
  } cases[] = {{"Afrikaans", "af"}, {"German", "de"},         {"Hebrew", "he"},
               {"Norwegian", "no"}, {"SerboCroatian", "sr"}, {"Serbo-Croatian", "sr"},
               {"Vietnamese", "vi"}, {"ChineseSimplified", "en"}, {"Unknown", "en"}};
  for (const Case& c : cases) EXPECT_EQ(SystemUtils::GetSystemLanguageISOCode(c.language), c.code) << c.language;
  kiln::Application::SetSystemLanguage("Japanese");
  EXPECT_EQ(SystemUtils::GetSystemLanguageISOCode(), "ja");
}

TEST_F(SystemUtilsTest, RecentDatesPassAndSwappedDayMonthIsRecovered) {
  // Seen from 4 May, 1 May is recent enough, while 5 March and 1 March are too old.
  DateTime now = Date(2026, 5, 4, 12);
  DateTime fallback = Date(2000, 1, 1);
  EXPECT_EQ(SystemUtils::GetValidatedDate(Date(2026, 5, 1), fallback, now), Date(2026, 5, 1));
  EXPECT_EQ(SystemUtils::GetValidatedDate(Date(2027, 1, 1), fallback, now), Date(2027, 1, 1));  // future passes
  // 5 March read the wrong way round is 3 May.
  EXPECT_EQ(SystemUtils::GetValidatedDate(Date(2026, 3, 5, 8, 30), fallback, now), Date(2026, 5, 3, 8, 30));
  // Old, and its swap (1 March) is old as well.
  EXPECT_EQ(SystemUtils::GetValidatedDate(Date(2026, 1, 3), fallback, now), fallback);
  LogCapture log;
  EXPECT_EQ(SystemUtils::GetValidatedDate(Date(2026, 3, 20), fallback, now), fallback);  // no 20th month
  EXPECT_EQ(log.Count("GetValidatedDate failed to retrieve alternative date with error: "), 1);
}

TEST_F(SystemUtilsTest, DateTextsInSeveralCultures) {
  DateTime now = Date(2026, 5, 4, 12);
  DateTime fallback = Date(2000, 1, 1);
  EXPECT_EQ(SystemUtils::DateTimeParse("05/03/2026 10:20:30", fallback, now), Date(2026, 5, 3, 10, 20, 30));
  EXPECT_EQ(SystemUtils::DateTimeParse("2026-05-02T01:02:03Z", fallback, now), Date(2026, 5, 2, 1, 2, 3));
  EXPECT_EQ(SystemUtils::DateTimeParse("5/3/2026 1:05:00 PM", fallback, now), Date(2026, 5, 3, 13, 5));
  kiln::Culture::SetCurrent(kiln::Culture::Named("de-DE"));
  EXPECT_EQ(SystemUtils::DateTimeParse("03.05.2026 10:20:30", fallback, now), Date(2026, 5, 3, 10, 20, 30));
  // A successful parse leaves no culture set for later calls.
  EXPECT_FALSE(SystemUtils::current_culture.has_value());
}

TEST_F(SystemUtilsTest, UnreadableDateGivesTheDefaultAfterTryingEveryCulture) {
  DateTime fallback = Date(2000, 1, 1);
  LogCapture log;
  EXPECT_EQ(SystemUtils::DateTimeParse("yesterday", fallback, Date(2026, 5, 4)), fallback);
  // One text gives several lines, since a failed attempt is logged before the next culture is
  // tried.
  EXPECT_GT(log.Count("DateTime parse failed with error: "), 2);
  EXPECT_FALSE(SystemUtils::current_culture.has_value());
}

TEST_F(SystemUtilsTest, NullableConversions) {
  EXPECT_EQ(SystemUtils::ConvertDoubleNullableToString(std::nullopt), "");
  EXPECT_EQ(SystemUtils::ConvertDoubleNullableToString(0.1), "0.1");
  EXPECT_EQ(SystemUtils::ConvertDoubleNullableToDouble(std::nullopt), 0.0);
  EXPECT_EQ(SystemUtils::ConvertIntegerNullableToString(std::nullopt), "");
  EXPECT_EQ(SystemUtils::ConvertIntegerNullableToString(-12), "-12");
  EXPECT_EQ(SystemUtils::ConvertIntegerNullableToInteger(std::nullopt), 0);
  // The argument does not decide: asked with ios, the name is still android.
  EXPECT_EQ(PlatformUtils::GetCurrentPlatformName("ios"), "android");
}
