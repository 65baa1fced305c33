// The colouring scene: flood fills bounded by outlines (borders, jitter across thin outlines,
// the same colour again, taps on outlines or outside the picture), fills that spread over
// frames, the palette, colour equality, and the next button's pay.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/core/random.h"
#include "templates/creative/colouring/flood_fill.h"
#include "templates/creative/colouring/template43.h"
#include "templates/creative/colouring/template43_layer.h"
#include "templates/creative/colouring/template43_pallete.h"
#include "templates/creative/common/colors.h"
#include "templates/creative/common/pixel_picker.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/creative/golden_check.h"
#include "tests/templates/creative/picture_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::Point;
using Vellum::Template43;
using Vellum::Template43Layer;

// Checks colouring from the bottom up: first colour comparison and the flood fill alone on small
// pictures, then the whole scene with camera, layers, palette and next button. In the scene tests,
// a tap is queued as input, turned into a picture pixel and passed to the layer under it, which
// fills with the static Template43::fillColor over one or more frames. Pictures are shown at 100
// pixels a unit around the screen centre, so a screen pixel is a picture pixel and expected
// positions can be worked out by hand.
TEST(ColorsTest, EqualityHasATinyToleranceAndGreyScaleIgnoresAlpha) {
  struct Case { kiln::Color a, b; bool equal; };
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, true},
      {{0.5f, 0.5f, 0.5f, 1}, {0.5f + 5e-6f, 0.5f, 0.5f, 1}, true},   // 2.5e-11 squared
      {{0.5f, 0.5f, 0.5f, 1}, {0.5f + 2e-5f, 0.5f, 0.5f, 1}, false},  // 4e-10
      {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.999f}, false},     // alpha counts
      {{0, 0, 0, 0}, {1.0f / 255, 0, 0, 0}, false},                   // one byte step
  };
  for (const Case& c : cases) EXPECT_EQ(Vellum::Colors::Equal(c.a, c.b), c.equal);
  EXPECT_FLOAT_EQ(Vellum::Colors::GrayScale({1, 1, 1, 0}), 1.0f);
  EXPECT_FLOAT_EQ(Vellum::Colors::GrayScale({0, 1, 0, 1}), 0.587f);
  EXPECT_TRUE(Vellum::Colors::IsOutline(kiln::Color32{51, 51, 51, 255}));
  EXPECT_FALSE(Vellum::Colors::IsOutline(kiln::Color32{52, 0, 0, 255}));
}

// Runs one fill to its end on a picture; returns the filled pixel count.
int FillAll(kiln::Texture2D& pic, int range, int x, int y, kiln::Color32 target, uint32_t seed = 7) {
  // The fill works from these masks, so they are declared first and outlive it.
  Vellum::FillMasks masks;
  // A copy of the picture before the fill: outlines are judged by these colours, while the fill
  // writes straight into the texture's own pixels.
  std::vector<kiln::Color32> orig(pic.pixels(), pic.pixels() + pic.width() * pic.height());
  masks.Build(pic.width(), pic.height(), range, [&](int i) { return Vellum::Colors::IsOutline(orig[i]); });
  Vellum::FloodFill f(masks, reinterpret_cast<uint32_t*>(pic.pixels()), Vellum::Colors::Word(target), x, y, seed);
  // Step does a limited amount of work and returns true while some is left, so this loop does at
  // once what the scene spreads over frames.
  while (f.Step(1000)) {}
  return f.filled();
}

TEST(FloodFillTest, FillsTheTappedAreaUpToItsOutlinesAndJumpsOnlyThinOnes) {
  // With range 3 a jump from x = 19 reaches x = 22 at most. That clears an outline at 20 alone,
  // but not one covering 20 to 23.
  const kiln::Color32 red{255, 0, 0, 255};
  struct Case { const char* name; int line; int range; int seedX; int leftFilled; bool rightFilled; };
  // A 40 x 20 white picture split by a vertical outline at x = 20.
  const Case cases[] = {
      {"a thick outline stops the fill; the area touches three borders", 4, 3, 2, 20 * 20, false},
      {"a one-pixel outline is jumped across by the jitter", 1, 3, 2, 20 * 20, true},
      {"no jitter range: even a thin outline holds", 1, 0, 2, 20 * 20, false},
      {"a fill started right of the line", 4, 3, 35, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pic = Picture(40, 20);
    VLine(*pic, 20, c.line);
    FillAll(*pic, c.range, c.seedX, 10, red);
    // Counts the whole left half, borders included: 20 x 20 = 400 pixels when filled, 0 when the
    // outline held back a fill from the right.
    int left = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) left += pic->GetPixel32(x, y) == red;
    EXPECT_EQ(left, c.leftFilled);
    // The far corner stands for the right half, as a fill that gets across is expected to reach
    // it.
    EXPECT_EQ(pic->GetPixel32(39, 0) == red, c.rightFilled);
    for (int k = 0; k < c.line; ++k) EXPECT_EQ(pic->GetPixel32(20 + k, 5), kBlack) << "outlines stay";
  }
}

TEST(FloodFillTest, SkipsPixelsAlreadyInTheColourAndStopsAtTheQueueLimit) {
  auto pic = Picture(30, 30);
  const kiln::Color32 blue{0, 0, 255, 255};
  // 30 x 30 pixels, each counted once even though the fill may come upon it from several sides.
  EXPECT_EQ(FillAll(*pic, 3, 5, 5, blue), 900);
  EXPECT_EQ(FillAll(*pic, 3, 5, 5, blue), 0) << "the same colour again fills nothing";
  // A fill of a single pixel's area ends at once.
  auto dot = Picture(3, 3, kBlack);
  // One white pixel inside black: the fill takes it and finds nowhere to go, even with a jitter
  // range of 3.
  dot->SetPixel32(1, 1, kWhite);
  EXPECT_EQ(FillAll(*dot, 3, 1, 1, blue), 1);
  EXPECT_EQ(dot->GetPixel32(0, 0), kBlack);
}

// Fixture for the scene tests. Layers, palette and button are made first, and MakeTemplate comes
// after them.
class ColouringTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    cam = MainCamera();
    rewards = FakeRewards::Make();
    // fillColor is static and keeps its value between tests. Clear means that no colour has been
    // picked yet.
    Template43::fillColor = kiln::Color::clear();
    kiln::Random::InitState(3);
  }
  Template43* MakeTemplate() {
    kiln::GameObject* go = cam->gameObject();
    go->SetActive(false);
    auto* t = go->AddComponent<Template43>();
    go->SetActive(true);
    return t;
  }
  // A colourable picture at the origin, 100 pixels per unit (a screen pixel is a picture pixel).
  Template43Layer* Layer(std::shared_ptr<kiln::Texture2D> pic, float ppu = 100, int coins = 0, int exp = 0) {
    kiln::SpriteRenderer* r = ShowPicture("layer", std::move(pic), ppu);
    // Off while the collider, the layer and its rewards are added, so the layer starts with all of
    // them in place.
    r->gameObject()->SetActive(false);
    r->gameObject()->AddComponent<kiln::BoxCollider2D>();
    auto* l = r->gameObject()->AddComponent<Template43Layer>();
    l->coinsValue = coins;
    l->expValue = exp;
    r->gameObject()->SetActive(true);
    return l;
  }
  // Screen point of picture pixel (x, y) of a w x h picture centred on the screen.
  static kiln::Vector2 ScreenOf(int x, int y, int w, int h) { return {512 - w / 2.0f + x + 0.5f, 384 - h / 2.0f + y + 0.5f}; }
  // Two frames pass, one for the press and one for the release, and a small fill is finished by
  // then.
  void Tap(kiln::Vector2 s) {
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(s));
    Frame();
    kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp(s));
    Frame();
  }
  kiln::Camera* cam = nullptr;
  FakeRewards* rewards = nullptr;
};

TEST_F(ColouringTest, PixelPickingGoesThroughTheCameraAndThePicturePlane) {
  kiln::SpriteRenderer* r = ShowPicture("pic", Picture(64, 32));
  // The 64 x 32 picture covers screen x from 480 to 544 and y from 368 to 400, so 480.2 falls in
  // column 0 and 543.9 in column 63.
  struct Case { kiln::Vector2 screen; bool hit; Point pixel; };
  const Case cases[] = {
      {{512, 384}, true, {32, 16}},
      {{480.2f, 368.5f}, true, {0, 0}},
      {{543.9f, 399.9f}, true, {63, 31}},
      {{544.1f, 384}, false, {}},    // right of the picture
      {{470, 384}, false, {}},       // left of it
      {{-5, 384}, false, {}},        // off the viewport
      {{512, 800}, false, {}},       // above the viewport
  };
  for (const Case& c : cases) {
    Point p{-1, -1};
    // The pixel is compared on a hit alone; after a miss the value of p has no meaning here.
    EXPECT_EQ(Vellum::PixelPicker::PixelAt(*r, c.screen, p), c.hit) << c.screen.x << "," << c.screen.y;
    if (c.hit) EXPECT_EQ(p, c.pixel) << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(ColouringTest, ATapFillsOnlyWithAColourOffOutlinesAndNotTheSameColourAgain) {
  struct Case { const char* name; kiln::Color fill; int x, y; bool prefillDark; bool fills; };
  const kiln::Color red(1, 0, 0, 1);
  const Case cases[] = {
      {"white area, red", red, 5, 5, false, true},
      {"no colour picked yet", kiln::Color::clear(), 5, 5, false, false},
      {"a colour with alpha 0.1 fills nothing", kiln::Color(1, 0, 0, 0.1f), 5, 5, false, false},
      {"a tap on the outline", red, 20, 5, false, false},
      {"an area filled with a dark colour can be filled again", red, 5, 5, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty scene, so an earlier layer cannot take the tap.
    kiln::PlayerLoop::ResetAll();
    cam = MainCamera();
    auto pic = Picture(40, 20);
    VLine(*pic, 20, 3);
    Template43Layer* l = Layer(pic);
    MakeTemplate();
    Frame();
    if (c.prefillDark) {
      // A grey of 0.1 is about 26 of 255, dark enough to pass for an outline. The area can be
      // filled again only if outlines are judged by the original picture.
      Template43::fillColor = kiln::Color(0.1f, 0.1f, 0.1f, 1);
      ASSERT_TRUE(l->TryFillAt({5, 5}));
      Frame();
    }
    Template43::fillColor = c.fill;
    Tap(ScreenOf(c.x, c.y, 40, 20));
    EXPECT_EQ(l->texture->GetPixel32(2, 2) == kiln::Color32::From(red), c.fills);
    EXPECT_EQ(l->texture->GetPixel32(21, 2), kBlack);
    // True just for the tap on the outline, where the area is still white and red may fill it.
    // After a fill the colour is already there, and an alpha of 0 or 0.1 is refused.
    EXPECT_EQ(l->TryFillAt({5, 5}), !c.fills && c.fill.a > 0.1f) << "the same colour again";
  }
}

TEST_F(ColouringTest, TapsOutsideThePictureDoNothing) {
  Template43Layer* l = Layer(Picture(40, 20));
  MakeTemplate();
  Frame();
  Template43::fillColor = kiln::Color(0, 1, 0, 1);
  Tap({100, 100});
  // Column 45 of a picture 40 wide lies at screen x = 537.5, past the right edge at 532.
  Tap(ScreenOf(45, 5, 40, 20));
  EXPECT_EQ(l->texture->GetPixel32(5, 5), kWhite);
  // Columns run from 0 to 39, so 40 and -1 are the nearest ones outside.
  EXPECT_FALSE(l->TryFillAt({40, 5}));
  EXPECT_FALSE(l->TryFillAt({-1, 5}));
}

TEST_F(ColouringTest, ALargeFillSpreadsOverFramesAndTheJitterRangeFollowsThePixelsPerUnit) {
  Template43Layer* l = Layer(Picture(150, 150));
  MakeTemplate();
  Frame();
  EXPECT_EQ(l->coloringRange, 3);
  Template43::fillColor = kiln::Color(0, 0, 1, 1);
  ASSERT_TRUE(l->TryFillAt({75, 75}));
  // The 22500 pixels are not done within the call: the layer reports one running fill, which must
  // end within ten frames.
  EXPECT_EQ(l->state, Template43Layer::STATE_FILLING);
  EXPECT_EQ(l->runningFills(), 1);
  ASSERT_GE(FramesUntil([&] { return l->state == Template43Layer::STATE_NOT_FILLING; }, 10), 0);
  EXPECT_EQ(l->texture->GetPixel32(0, 149), (kiln::Color32{0, 0, 255, 255}));
  EXPECT_EQ(l->runningFills(), 0);

  Template43Layer* half = Layer(Picture(10, 10), 50);
  Frame();
  // Half the pixels per unit give a smaller range, 2 instead of 3.
  EXPECT_EQ(half->coloringRange, 2);
}

TEST_F(ColouringTest, ThePalettePicksOnlyFullyOpaquePixelsAndTintsTheIndicator) {
  // The left half is green and fully opaque, the right half red with alpha 254, one step short of
  // opaque.
  auto pal = Picture(20, 10, {0, 200, 0, 255});
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) pal->SetPixel32(x, y, {200, 0, 0, 254});
  kiln::SpriteRenderer* r = ShowPicture("palette", pal);
  r->gameObject()->AddComponent<kiln::BoxCollider2D>();
  auto* p = r->gameObject()->AddComponent<Vellum::Template43Pallete>();
  kiln::GameObject* ind = kiln::GameObject::Create("indicator");
  auto* swatch = ind->AddComponent<kiln::SpriteRenderer>();
  auto* i = ind->AddComponent<Vellum::ColorIndicator>();
  i->colorRenderer.reset(swatch);
  MakeTemplate();
  Frame();
  Tap(ScreenOf(3, 3, 20, 10));
  EXPECT_TRUE(Vellum::Colors::Equal(Template43::fillColor, kiln::Color32{0, 200, 0, 255}.ToColor()));
  EXPECT_TRUE(Vellum::Colors::Equal(swatch->color, Template43::fillColor));
  // Asks the palette directly, since the result of a tap cannot be seen. A refused pick also
  // leaves the earlier green in place.
  EXPECT_FALSE(p->PickAt(ScreenOf(15, 3, 20, 10))) << "alpha 254 is not fully opaque";
  EXPECT_TRUE(Vellum::Colors::Equal(Template43::fillColor, kiln::Color32{0, 200, 0, 255}.ToColor()));
}

TEST_F(ColouringTest, TheNextButtonPaysEveryLayerOnceAndEndsTheScene) {
  Template43Layer* a = Layer(Picture(8, 8), 100, 3, 1);
  Template43Layer* b = Layer(Picture(8, 8), 100, 4, 2);
  Vellum::PlayObj* next = Obj("btn_next");
  Template43* t = MakeTemplate();
  Frame();
  next->OnPointerClick();
  next->OnPointerClick();  // a second tap while the scene ends pays nothing more
  // 3 + 4 coins and 1 + 2 experience, one payment from each layer; a second round would double
  // both.
  EXPECT_EQ(rewards->coins, 7);
  EXPECT_EQ(rewards->exp, 3);
  EXPECT_NE(t->state, Vellum::Template::STAT_ENABLED);
  (void)a, (void)b;
}

TEST_F(ColouringTest, GoldenAFillKeepsTheDarkCoreOfAnAntiAliasedOutline) {
  auto pic = Picture(48, 48);
  // The ring's soft edge runs through many shades between black and white, which shows exactly
  // where the fill stops.
  Ring(*pic, 24, 24, 14);
  Template43Layer* l = Layer(pic);
  MakeTemplate();
  Frame();
  Template43::fillColor = kiln::Color32{255, 170, 40, 255}.ToColor();
  // Starts at the centre of the ring, so the colour spreads outwards to the inner edge.
  ASSERT_TRUE(l->TryFillAt({24, 24}));
  Frame();
  // Compares the whole texture with a stored picture, so a change in the outline limit or in the
  // fill's jitter can show up here.
  ExpectMatchesGolden(*l->texture, "colouring_ring_fill");
}

}  // namespace
}  // namespace TemplatesTest
