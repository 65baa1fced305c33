// An animated scene object's rotation: its logical angles with the animation's z turn added,
// exactly as Quaternion::Euler makes it, frame after frame, also when the logical x and y angles
// change while the animation plays.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "effects_fixture.h"

namespace Quorvik::test {
namespace {

std::array<uint32_t, 4> Bits(kiln::Quaternion q) { return {std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                                           std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)}; }

class AnimatedTurn : public EffectsTest {};

TEST_F(AnimatedTurn, IsEulerOfTheLogicalAnglesPlusTheFrameTurn) {
  Built o = Make("o", {{EventKey::START, Kind(Settings("swing", 1.5f, 20, 0, false, true))}});
  Frames(1);  // the object's start plays START
  // Logical angles set between frames, as templates do; each row is kept for a few frames.
  const kiln::Vector3 logical[] = {{0, 0, 0}, {0, 0, 15}, {25, 0, 15}, {25, -40, 15}, {-0.0f, -40, 15}, {0, 0, 0}};
  int checked = 0;
  for (const kiln::Vector3& angles : logical) {
    o.playObj->set_eulerAngles(angles);
    for (int f = 0; f < 3; ++f) {
      Frames(1);
      float turn = o.controller->frameData().rotation();
      kiln::Quaternion expected = kiln::Quaternion::Normalize(kiln::Quaternion::Euler({angles.x, angles.y, angles.z + turn}));
      EXPECT_EQ(Bits(o.go->transform()->localRotation()), Bits(expected)) << angles.x << " " << angles.y << " frame " << f;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 18);
  EXPECT_NE(o.controller->frameData().rotation(), 0);  // the swing did turn the object
}

}  // namespace
}  // namespace Quorvik::test
