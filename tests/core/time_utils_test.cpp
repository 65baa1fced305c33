/*
 * Checks the bounds put on the engine's unscaled frame time: a long frame is cut to a cap, and a
 * zero one is raised to the smallest positive float. The fixture drives kiln::Time with a fixed
 * step. The clock and the cap source are process-wide, so TearDown puts both back.
 */
#include "core/time_utils.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/routine/time.h"

using namespace Quorvik;

namespace {

class TimeUtilsTest : public ::testing::Test {
 protected:
  void Step(double dt) {
    kiln::Time::UseFixedStep(dt);
    kiln::Time::Reset();
    kiln::Time::BeginFrame();
  }
  void TearDown() override {
    TimeUtils::SetUnscaledDeltaTimeCapSource(nullptr);
    kiln::Time::UseRealClock();
    kiln::Time::Reset();
  }
};

}  // namespace

TEST_F(TimeUtilsTest, FrameTimesAreClamped) {
  Step(30);  // a long stall
  EXPECT_FLOAT_EQ(TimeUtils::capped_unscaled_delta_time(), kiln::Time::maximumDeltaTime());
  EXPECT_FLOAT_EQ(TimeUtils::unscaled_delta_time(), TimeUtils::DEFAULT_UNSCALED_DELTA_TIME_CAP);

  TimeUtils::SetUnscaledDeltaTimeCapSource([] { return std::optional<float>(0.5f); });
  EXPECT_FLOAT_EQ(TimeUtils::unscaled_delta_time(), 0.5f);
  // The 30 s frame is still the current one, so a source without a value shows as the default cap
  // of 5 s.
  TimeUtils::SetUnscaledDeltaTimeCapSource([] { return std::optional<float>(); });  // no settings yet
  EXPECT_FLOAT_EQ(TimeUtils::GetUnscaledDeltaTime(), 5.0f);

  Step(0.02);
  EXPECT_FLOAT_EQ(TimeUtils::unscaled_delta_time(), 0.02f);
  EXPECT_FLOAT_EQ(TimeUtils::capped_unscaled_delta_time(), 0.02f);
}

TEST_F(TimeUtilsTest, AZeroFrameTimeBecomesTheSmallestPositiveFloat) {
  kiln::Time::UseRealClock();
  kiln::Time::Reset();
  kiln::Time::BeginFrame();  // the first real frame has no elapsed time
  EXPECT_EQ(TimeUtils::capped_unscaled_delta_time(), std::numeric_limits<float>::denorm_min());
  EXPECT_GT(TimeUtils::unscaled_delta_time(), 0.0f);
}
