// The engine's shared math: angle lerp, rounding halves to even, HSV colours, planes hit by
// rays and the smooth damp.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/plane.h"

namespace kiln::test {
namespace {

// The result is the start plus the shorter signed turn, and is not wrapped back into 0 to 360.
// From 350 to 10 the turn is +20, so halfway gives 360, not 0; from 0 to 270 it is -90. A t of 2
// counts as 1, and a half turn of 180 goes the positive way.
TEST(MathTest, LerpAngleGoesTheShortWayRound) {
  struct Case {
    float a, b, t, expected;
  };
  for (Case c : {Case{0, 90, 0.5f, 45}, Case{350, 10, 0.5f, 360}, Case{10, 350, 0.5f, 0}, Case{0, 270, 1, -90},
                 Case{0, 90, 2, 90}, Case{0, 180, 0.5f, 90}})
    EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " -> " << c.b << " at " << c.t;
}

TEST(MathTest, RoundSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float v, expected;
  };
  // The halves have exact float values, so they are true ties: 2.5 goes down to 2 and 1.5 up to 2.
  // A result of -0 also passes, since it compares equal to 0.
  for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{-2.5f, -2},
                 Case{0.51f, 1}, Case{0.49f, 0}, Case{3, 3}, Case{-0.2f, 0}})
    EXPECT_EQ(Mathf::Round(c.v), c.expected) << c.v;
  EXPECT_EQ(Mathf::RoundToInt(50.5f), 50);
  EXPECT_EQ(Mathf::RoundToInt(51.5f), 52);
}

TEST(MathTest, HsvToRgb) {
  struct Case {
    float h, s, v;
    Color expected;
  };
  // Hue runs from 0 to 1, and 1 is red again. In the last case the lowest channel is 1 * (1 - 0.5)
  // = 0.5, and hue 0.25 lies midway between yellow and green, so red is midway between 1 and 0.5,
  // at 0.75.
  for (Case c : {Case{0, 1, 1, {1, 0, 0}}, Case{1.0f / 3, 1, 1, {0, 1, 0}}, Case{2.0f / 3, 1, 1, {0, 0, 1}},
                 Case{1, 1, 1, {1, 0, 0}}, Case{0.5f, 0, 0.5f, {0.5f, 0.5f, 0.5f}}, Case{1.0f / 6, 1, 0.5f, {0.5f, 0.5f, 0}},
                 Case{0.25f, 0.5f, 1, {0.75f, 1, 0.5f}}}) {
    Color got = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.h;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.h;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.h;
    EXPECT_EQ(got.a, 1.0f);
  }
}

TEST(MathTest, PlaneRaycast) {
  Plane ground({0, 0, 1}, Vector3{0, 0, 5});  // the plane z = 5, facing +z
  struct Case {
    const char* what;
    Ray ray;
    bool hit;
    float enter;
  };
  // The distance is measured along a direction of unit length, hence 5 * sqrt(2) for the slanted
  // ray. A plane behind the ray gives a negative distance and no hit.
  for (const Case& c : {Case{"straight at it", Ray({1, 2, 0}, {0, 0, 1}), true, 5},
                        Case{"slanted", Ray({0, 0, 0}, {0, 1, 1}), true, 5 * std::sqrt(2.0f)},
                        Case{"away from it", Ray({0, 0, 0}, {0, 0, -1}), false, -5},
                        Case{"parallel", Ray({0, 0, 0}, {1, 0, 0}), false, 0},
                        Case{"from the other side", Ray({0, 0, 9}, {0, 0, -1}), true, 4}}) {
    // A start value that no case expects, so the check below also proves that a miss writes the
    // distance.
    float enter = 123;
    EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << c.what;
    EXPECT_NEAR(enter, c.enter, 1e-4f) << c.what;
    if (c.hit) EXPECT_NEAR(c.ray.GetPoint(enter).z, 5, 1e-4f) << c.what;
  }
  EXPECT_NEAR(ground.GetDistanceToPoint({3, 3, 7}), 2, 1e-6f);
  EXPECT_FALSE(ground.GetSide({0, 0, 4}));
  EXPECT_EQ(ground.ClosestPointOnPlane({3, 4, 9}), (Vector3{3, 4, 5}));
}

TEST(MathTest, SmoothDampReachesTheTargetWithoutOvershootAndKeepsTheSpeedCap) {
  float v = 0, x = 0;
  float prev = 0;
  // 120 steps are 2 s, ten times the smoothing time of 0.2 s, enough to come within 0.01 of the
  // target.
  for (int i = 0; i < 120; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.2f, 1.0f / 60);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, prev);
    prev = x;
  }
  EXPECT_NEAR(x, 10, 1e-2f);
  float capped = 0, cv = 0;
  // One second at a top speed of 5 allows about 5 units, far short of the target of 100, so the
  // cap decides the result.
  for (int i = 0; i < 60; ++i) capped = Mathf::SmoothDamp(capped, 100, cv, 0.1f, 1.0f / 60, 5);
  EXPECT_LE(capped, 5.2f) << "about 5 units in one second";
  EXPECT_GT(capped, 4.0f);
  float z = 3, zv = 0;
  // A zero time step at the target must return exactly 3; a NaN from dividing by the step would
  // fail the comparison.
  EXPECT_EQ(Mathf::SmoothDamp(z, 3, zv, 0.1f, 0), 3.0f);
}

}  // namespace
}  // namespace kiln::test
