/*
 * Checks how MathUtils turns text into floating-point numbers and back under different cultures.
 * The tests switch the process-wide current culture and look at `culture_info`, the culture
 * remembered after a walk, so the fixture puts both back before each test. Where the number of
 * attempts matters, LogCapture counts the failure lines, which tells a direct hit from a walk even
 * when the parsed value is the same.
 */
#include "core/math_utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "log_capture.h"

using namespace Quorvik;
using QuorvikTest::LogCapture;

namespace {

class MathUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kiln::Culture::SetCurrent(kiln::Culture::Invariant());
    // The remembered culture is static and outlives a test; left set, it would change which
    // culture is tried second and so the failure counts.
    MathUtils::culture_info.reset();
  }
  void TearDown() override { kiln::Culture::SetCurrent(kiln::Culture::Invariant()); }
};

}  // namespace

TEST_F(MathUtilsTest, OneSeparatorReadsTheSameInEveryCulture) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"3,5", 3.5}, {"3.5", 3.5}, {" -2 ", -2}, {"1e3", 1000}, {"0,25", 0.25}, {"7", 7}};
  for (const char* culture : {"", "de-DE", "fr-FR"}) {
    kiln::Culture::SetCurrent(*culture ? kiln::Culture::Named(culture) : kiln::Culture::Invariant());
    for (const Case& c : cases) {
      // The fallback -1 is none of the expected values, so a failed parse cannot pass as a right
      // one.
      EXPECT_DOUBLE_EQ(MathUtils::ParseDouble(c.text, -1), c.value) << c.text << " in '" << culture << "'";
      EXPECT_FLOAT_EQ(MathUtils::ParseFloat(c.text, -1), static_cast<float>(c.value)) << c.text;
    }
  }
}

TEST_F(MathUtilsTest, BothSeparatorsUseTheCurrentCultureFirst) {
  kiln::Culture::SetCurrent(kiln::Culture::Named("de-DE"));
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1.234,5", 0), 1234.5);
  EXPECT_FALSE(MathUtils::culture_info.has_value());  // no walk was needed
  kiln::Culture::SetCurrent(kiln::Culture::Invariant());
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1,234.5", 0), 1234.5);
}

TEST_F(MathUtilsTest, BothSeparatorsWalkTheCulturesAndRememberTheOneThatWorked) {
  LogCapture log;
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1.234,5", 0), 1234.5);
  ASSERT_TRUE(MathUtils::culture_info.has_value());
  EXPECT_EQ(MathUtils::culture_info->decimalSeparator, ',');
  // How many cultures fail before one fits depends on the order of the walk, so only the first
  // failure, that of the invariant culture, is certain.
  int failures = log.Count("ParseDouble parse failed with error: ");
  EXPECT_GE(failures, 1);
  // The remembered culture is tried second: one failure (current culture) and done.
  log.Clear();
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("9.876,25", 0), 9876.25);
  EXPECT_EQ(log.Count("ParseDouble parse failed with error: "), 1);
}

TEST_F(MathUtilsTest, NotANumber) {
  EXPECT_TRUE(std::isnan(MathUtils::ParseDouble("NaN", 7)));
  // The two parsers differ here: ParseDouble returns NaN as read, while ParseFloat gives the
  // fallback.
  EXPECT_EQ(MathUtils::ParseFloat("NaN", 7), 7.0f);
  EXPECT_EQ(MathUtils::ParseDouble("Infinity", 7), INFINITY);
  LogCapture log;
  EXPECT_EQ(MathUtils::ParseDouble("abc", 7), 7);
  EXPECT_EQ(MathUtils::ParseDouble("", 7), 7);
  EXPECT_EQ(MathUtils::ParseFloat("1.2.3", 4), 4.0f);
  EXPECT_EQ(MathUtils::ParseDouble("1.2,3.4", 9), 9);
  EXPECT_GE(log.Count("ParseDouble parse failed with error: "), 2);
  EXPECT_EQ(log.Count("ParseFloat parse failed with error: "), 1);
}

TEST_F(MathUtilsTest, FormatDoubleRoundTripsInTheCulture) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"},          {1.5, "1.5"},         {100000, "100000"}, {0.1, "0.1"},
               {1e15, "1E+15"},   {1.5e20, "1.5E+20"}, {1e-7, "1E-07"},    {-0.00001, "-1E-05"},
               {0.0001, "0.0001"}, {1798240000.125, "1798240000.125"}};
  // Exponents start at 1E+15 upwards and at 1E-05 downwards, with at least two digits; 0.0001 is
  // still written plainly.
  for (const Case& c : cases) {
    EXPECT_EQ(MathUtils::FormatDouble(c.value, kiln::Culture::Invariant()), c.text);
    EXPECT_EQ(MathUtils::ParseDouble(c.text, -1), c.value) << c.text;
  }
  kiln::CultureInfo german = kiln::Culture::Named("de-DE");
  EXPECT_EQ(MathUtils::FormatDouble(12.25, german), "12,25");
  kiln::Culture::SetCurrent(german);
  // Without a culture argument the current one applies, so this passes through "12,25".
  EXPECT_EQ(MathUtils::ParseDouble(MathUtils::FormatDouble(12.25), 0), 12.25);
  EXPECT_EQ(MathUtils::FormatDouble(NAN), "NaN");
}
