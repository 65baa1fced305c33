// A playing frame that steps inside a running cycle takes a short path; every frame must come
// out of it exactly as out of the full one: the same state, progress and summed frame, to the
// bit, through cycle ends, bouncing, delays, partial and endless repeats and a follow target.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "effects/frame_sum.h"
#include "effects_fixture.h"

namespace Quorvik::test {
namespace {

using ScriptedAnimations::AnimationFrame;
using ScriptedAnimations::FrameSum;
using S = ScriptedAnimation::PlaybackState;

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// What the two paths must agree on after a frame, as bits.
std::vector<uint32_t> Seen(const ScriptedAnimation& a, const FrameSum& s) {
  const AnimationFrame& p = a.progress();
  std::vector<uint32_t> v = {uint32_t(a.state()), p.m_bouncing};
  for (float f : {p.m_completed, p.repeat, p.timeout, p.limit, p.m_rotation, p.m_position.x, p.m_position.y,
                  p.m_scale.x, p.m_scale.y, s.alpha, s.rotation, s.position.x, s.position.y, s.position.z, s.scale.x,
                  s.scale.y, s.scale.z, s.mask})
    v.push_back(Bits(f));
  for (bool b : {s.alphaSet, s.rotationSet, s.positionSet, s.scaleSet, s.maskSet}) v.push_back(b);
  return v;
}

class FramePaths : public EffectsTest {};

TEST_F(FramePaths, EveryFrameIsTheFullFramesToTheBit) {
  struct Case {
    const char* name;
    std::shared_ptr<AnimationSettings> settings;
    float follow;  // a follow target, or below 0 for a timeline
  };
  const Case cases[] = {
      {"pulsate, bouncing, endless", Settings("_pulsate", 1, 20, 0, false, true, {0.1f, 0.1f}, {0, 0.1f}), -1},
      {"pulsate, inverted, two and a half cycles", Settings("_pulsate", 0.5f, 20, 2.5f, true, false, {0.1f, 0.2f}, {1, 0}),
       -1},
      {"swing, bouncing, endless", Settings("swing", 1, 20, 0, false, true), -1},
      {"swing on a circle, a partial cycle", Settings("swing", 1, 30, 0.4f, false, false, {}, {0.5f, 0.25f}), -1},
      {"swing, delays before the cycles", Settings("swing", 4, 20, 3, false, true, {}, {1, 1}, 0.1f, true), -1},
      {"swing following a value", Settings("swing", 2, 20, 0, false, false, {}, {1, 0}), 0.7f},
      {"bounce, bouncing, two cycles", Settings("bounce", 2, 50, 2, false, true, {0.5f, 0.5f}, {1, 2}), -1},
      {"rotate, inverted, on a circle", Settings("rotate", 1, 40, 1.5f, true, false, {}, {0.5f, 0}), -1},
      {"scale, endless", Settings("scale", 0.5f, 30, 0, false, true, {0.2f, 0.4f}, {0, 1}), -1},
      {"wave, delays", Settings("wave", 3, 25, 2, false, false, {}, {1, 0.5f}, 0.2f, true), -1},
      {"curved slide", Settings("slide_curved", 3, 20, 1, false, true, {}, {2, 1}), -1},
      {"wavy slide", Settings("slide_wavy", 5, 20, 1, false, false, {}, {1, -1}), -1},
  };
  for (const Case& c : cases) {
    auto shortPath = Kind(std::make_shared<AnimationSettings>(c.settings->Copy()));
    auto fullPath = Kind(std::make_shared<AnimationSettings>(c.settings->Copy()));
    for (const auto& a : {shortPath, fullPath}) {
      if (c.follow >= 0) a->SetMode(AnimationFrame::Mode::FOLLOW);
      a->Init(nullptr, nullptr);
      a->StartPlayback(true);
      if (c.follow >= 0) a->SetFollowValue(c.follow);
    }
    int frames = 0;
    for (; frames < 900 && fullPath->state() == S::PLAYING; ++frames) {
      const float dt = frames % 7 == 3 ? 0.05f : 1.0f / 60;  // now and then a long frame
      FrameSum viaShort, viaFull;
      shortPath->AnimateInto(dt, viaShort);
      fullPath->Animate(dt, false);
      viaFull.Add(fullPath->progress());
      ASSERT_EQ(Seen(*shortPath, viaShort), Seen(*fullPath, viaFull)) << c.name << ", frame " << frames;
    }
    EXPECT_GT(frames, 20) << c.name;
  }
}

}  // namespace
}  // namespace Quorvik::test
