// Moving background strips: the container and the copies made at start, the direction by
// angle, and the endless wrap with no gap between neighbours in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "scene/moving_image.h"
#include "tests/scene/scene_fixture.h"

namespace VellumTest {
namespace {

using Vellum::MovingImage;

// Builds scrolling strips in front of a fixed orthographic camera and checks their direction,
// length, speed and wrapping. Strip makes one sprite object with a MovingImage; after its first
// frame the component has put itself and its copies under a container, and it is the container
// that moves. Along reads the world positions of all images, so gaps and screen coverage can be
// checked while the strip runs.
class MovingImageTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    kiln::GameObject* cam = kiln::GameObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<kiln::Camera>()->orthographicSize = 3.84f;  // 100 pixels per unit
  }
  // A strip of a w x h pixel sprite at `ppu`.
  static MovingImage* Strip(int angle, float speed, float spacingPixels, int w, int h, float ppu, bool withSprite = true) {
    kiln::GameObject* go = kiln::GameObject::Create("strip");
    // The object stays inactive while the fields are set, so the component wakes with its final
    // angle, speed and spacing.
    go->SetActive(false);
    if (withSprite) {
      auto* r = go->AddComponent<kiln::SpriteRenderer>();
      r->sprite = kiln::Sprite::Create(std::make_shared<kiln::Texture2D>(w, h), {0, 0, float(w), float(h)}, {0.5f, 0.5f}, ppu);
    }
    auto* m = go->AddComponent<MovingImage>();
    m->angle = angle;
    m->speed = speed;
    m->spacing = spacingPixels;
    go->SetActive(true);
    return m;
  }
  // Positions of the images along the strip, sorted.
  static std::vector<float> Along(MovingImage* m) {
    std::vector<float> at;
    for (auto& r : m->images) at.push_back(m->horizontal ? r->transform()->position().x : r->transform()->position().y);
    // Wrapping moves images from one end to the other, so their order in the list says nothing
    // about their order on the screen.
    std::sort(at.begin(), at.end());
    return at;
  }
};

TEST_F(MovingImageTest, DirectionAndSideComeFromTheAngle) {
  // 360 is not treated as 0: it scrolls like 180. An angle that is not horizontal, such as 45,
  // gives a vertical strip.
  struct Case {
    int angle;
    bool horizontal;
    int side;
  } cases[] = {{0, true, 1}, {180, true, -1}, {360, true, -1}, {90, false, -1}, {270, false, 1}, {45, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    MovingImage* m = Strip(c.angle, 10, 0, 64, 64, 100);
    Frame();
    EXPECT_EQ(m->horizontal, c.horizontal);
    EXPECT_EQ(m->side, c.side);
    EXPECT_EQ(m->gameObject()->tag, MovingImage::TAG);
    ASSERT_TRUE(m->cont);
    EXPECT_EQ(m->transform()->parent(), m->cont->transform());
    // The strip is a child of its container, so destroying the container removes both before the
    // next case.
    kiln::DestroyImmediate(m->cont.get());
  }
}

TEST_F(MovingImageTest, TheStripIsLongEnoughForTheScreen) {
  kiln::Screen::SetSize(2400, 768);
  MovingImage* m = Strip(0, 0, 0, 1024, 64, 100);
  Frame();
  EXPECT_EQ(m->images.size(), 7u) << "(2048 + 2400) x 1.5 = 6672 pixels: 6 copies beside the sprite";
  // Six images would give 6 x 1024 = 6144 pixels, short of the 6672 needed; the seventh brings
  // 7168.
  EXPECT_FLOAT_EQ(m->StripPixels(7), 7168);
  MovingImage* none = Strip(0, 10, 0, 0, 0, 100, false);
  Frame();
  EXPECT_TRUE(none->images.empty());
  EXPECT_TRUE(none->cont) << "a container and a tag, but nothing to scroll";
  EXPECT_EQ(none->gameObject()->tag, MovingImage::TAG);
}

TEST_F(MovingImageTest, TheContainerMovesSpeedTenthsOfAUnitPerSecond) {
  MovingImage* m = Strip(0, 10, 0, 64, 64, 100);
  Frame();
  // Read after the first frame, because the container does not exist before the component has
  // started.
  float x0 = m->cont->transform()->position().x;
  Frames(60);
  // Speed 10 gives 1 unit in 60 frames; the tolerance is a little more than one frame's step of
  // 1/60 unit.
  EXPECT_NEAR(m->cont->transform()->position().x - x0, 1.0f, 0.02f);
  m->set_enabled(false);
  float x1 = m->cont->transform()->position().x;
  Frames(30);
  EXPECT_EQ(m->cont->transform()->position().x, x1) << "disabled: paused";
}

TEST_F(MovingImageTest, WrappingLeavesNoGapInEitherDirection) {
  struct Case {
    int angle;
    float spacing;  // pixels
  } cases[] = {{0, 0}, {180, 0}, {180, 40}, {0, 40}, {90, 25}, {270, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " spacing " << c.spacing);
    // At 0.5 units a frame, 240 frames cover 120 units, which is about 47 pitches of 2.56, so each
    // strip wraps many times.
    MovingImage* m = Strip(c.angle, 300, c.spacing, 256, 128, 100);  // 30 units a second
    Frame();
    const float pitch = m->Pitch();
    // For example, 256 pixels at 100 per unit with 40 pixels of spacing give 2.56 + 0.4 = 2.96
    // units from centre to centre.
    EXPECT_NEAR(pitch, (m->horizontal ? 2.56f : 1.28f) + c.spacing / 100, 1e-5);
    const float half = (m->horizontal ? 5.12f : 3.84f);
    for (int f = 0; f < 240; ++f) {
      Frame();
      std::vector<float> at = Along(m);
      for (size_t i = 1; i < at.size(); ++i) ASSERT_NEAR(at[i] - at[i - 1], pitch, 1e-3) << "frame " << f;
      // These are image centres, so the outermost images reach half their size beyond the screen's
      // edges.
      ASSERT_LE(at.front(), -half) << "the screen's start is covered";
      ASSERT_GE(at.back(), half) << "and its end";
    }
    kiln::DestroyImmediate(m->cont.get());
  }
}

}  // namespace
}  // namespace VellumTest
