// EulerTurn: the rotation of angles whose z moves each frame is Quaternion::Euler's, bit for bit,
// also when x or y change between frames (the kept turn is made afresh) and for signed zeros.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "scene/euler_turn.h"

namespace Vellum {
namespace {

std::array<uint32_t, 4> Bits(kiln::Quaternion q) { return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                                           std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)}; }

TEST(EulerTurn, IsEulerBitForBitAcrossChangingAngles) {
  constexpr float kInf = std::numeric_limits<float>::infinity(), kNaN = std::numeric_limits<float>::quiet_NaN();
  // In order, as frames: z moving alone, then x, then y, then both, signed zeros, wide angles,
  // and turns of no number about an upright and a tilted object.
  const kiln::Vector3 frames[] = {{0, 0, 0},       {0, 0, 12.5f},     {0, 0, -33},      {30, 0, -33},
                                  {30, 0, 7},      {30, 45, 7},       {30, 45, 190},    {-0.0f, 45, 190},
                                  {0, 45, 190},    {0, -0.0f, -0.0f}, {0, 0, -0.0f},    {720, -415, 1e4f},
                                  {720, -415, 3},  {1e-30f, 89.9f, 3}, {1e-30f, 89.9f, -179.99f}, {0, 0, 0},
                                  {0, 0, kInf},    {0, 0, -kInf},     {0, 0, kNaN},     {0, 0, 90},
                                  {0, 5, kNaN},    {0, 5, kInf}};
  EulerTurn turn;
  int made = 0;
  for (const kiln::Vector3& e : frames) {
    if (!turn.Holds(e)) {
      turn.Keep(e);
      ++made;
    }
    ASSERT_TRUE(turn.Holds(e));
    EXPECT_EQ(Bits(turn.Of(e)), Bits(kiln::Quaternion::Euler(e))) << e.x << " " << e.y << " " << e.z;
  }
  // Kept again only when x or y changed (signed zeros count as changes).
  EXPECT_EQ(made, 11);
}

}  // namespace
}  // namespace Vellum
