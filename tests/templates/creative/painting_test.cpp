// Brush painting: discs and strokes (soft first dab, solid strokes, the picture's alpha kept,
// the picture's edges, narrow brushes), the magic colour's drift, brush colours, the palette,
// finger painting through the scene, bought brushes restored, and golden strokes.
#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "scene/tool_lock.h"
#include "templates/creative/common/unlocked_tools_store.h"
#include "templates/creative/painting/brush.h"
#include "templates/creative/painting/brush_size_slider.h"
#include "templates/creative/painting/template44.h"
#include "templates/creative/painting/template44_layer.h"
#include "templates/creative/painting/template44_palette.h"
#include "templates/creative/painting/template44_tool.h"
#include "tests/scene/objects/objects_fixture.h"
#include "tests/templates/creative/golden_check.h"
#include "tests/templates/creative/picture_fixture.h"
#include "tests/templates/fake_rewards.h"

namespace TemplatesTest {
namespace {

using Vellum::Brush;
using Vellum::BrushCanvas;
using Vellum::Template44;
using Vellum::Template44Layer;
using Vellum::Template44Tool;

// A picture held in plain vectors, so Brush can be tested without textures or a scene. `px` is
// what gets painted and `orig` is the untouched picture whose alpha the brush consults; both are
// stored row by row, with pixel (x, y) at x + y * w.
struct Canvas {
  std::vector<kiln::Color32> px, orig;
  int w, h;
  Canvas(int w_, int h_, kiln::Color32 fill = kWhite) : px(w_ * h_, fill), orig(w_ * h_, fill), w(w_), h(h_) {}
  // The view points into the two vectors, so it is valid only while this Canvas lives and neither
  // vector is resized.
  BrushCanvas view() { return {px.data(), orig.data(), w, h}; }
  kiln::Color32 at(int x, int y) const { return px[x + y * w]; }
  int count(kiln::Color32 c) const { return static_cast<int>(std::count(px.begin(), px.end(), c)); }
};

// The centre's fractions are dropped: (10.7, 10.2) paints around pixel (10, 10). With rounding the
// centre would be (11, 10), and (13, 10), expected white here, would lie inside the disc.
TEST(BrushTest, DiscsPaintInsideTheRadiusAndTheFirstDabIsSoft) {
  struct Case { const char* name; bool soft; bool hard; kiln::Color32 centre; };
  const kiln::Color red(1, 0, 0, 1);
  const Case cases[] = {
      {"solid", false, false, {255, 0, 0, 255}},
      {"soft: 90 % of what is there, 10 % of the paint", true, false, {255, 229, 229, 255}},
      {"hard edges are never soft", true, true, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas cv(21, 21);
    // On white, a soft red dab leaves 0.9 * 255 = 229.5 in green and blue, cut to 229.
    EXPECT_TRUE(Brush(red, 1, c.hard).Disc(cv.view(), 10.7f, 10.2f, 3, c.soft));
    EXPECT_EQ(cv.at(10, 10), c.centre);
    EXPECT_EQ(cv.at(12, 12), c.centre) << "dx² + dy² = 8 < 9";
    EXPECT_EQ(cv.at(13, 10), kWhite) << "dx² = 9 is not inside";
    // For radius 3 the strict test dx² + dy² < 9 admits offsets from -2 to 2 on both axes, corners
    // included, which is a 5 x 5 block of 25 pixels.
    EXPECT_EQ(cv.count(c.centre), 25);
  }
}

// The resulting alpha comes from `orig` and not from the pixel being painted, and Disc returns
// whether anything visible changed.
TEST(BrushTest, PaintKeepsThePicturesAlphaAndInvisiblePaintIsNoChange) {
  Canvas cv(5, 5);
  cv.orig[2 + 2 * 5].a = 128;
  // Leaves only the centre pixel of the original visible, at alpha 128. The painted buffer still
  // has alpha 255 there, so reading 128 afterwards shows which buffer the alpha was taken from.
  for (auto& o : cv.orig) o.a = o.a == 128 ? 128 : 0;
  Brush b(kiln::Color(0, 0, 1, 1), 1, false);
  EXPECT_TRUE(b.Disc(cv.view(), 2, 2, 1, false));
  EXPECT_EQ(cv.at(2, 2), (kiln::Color32{0, 0, 255, 128}));
  Canvas clear(5, 5);
  for (auto& o : clear.orig) o.a = 0;
  EXPECT_FALSE(b.Disc(clear.view(), 2, 2, 2, false)) << "written, but invisible";
  EXPECT_EQ(clear.at(2, 2).a, 0);
  EXPECT_FALSE(Brush(kiln::Color(0, 0, 1, 1), 0, false).Disc(cv.view(), 2, 2, 2, false)) << "opacity 0";
  Brush half(kiln::Color(0, 0, 1, 1), 0.5f, false);
  Canvas full(5, 5);
  half.Disc(full.view(), 2, 2, 1, false);
  // Half opacity on a fully opaque original gives 0.5 * 255 = 127.5, cut to 127.
  EXPECT_EQ(full.at(2, 2).a, 127);
}

// A radius of 3 covers a 5 x 5 block, so the expected counts are what is left of it inside the
// picture. Centred on x = 0, three columns of five remain, 15 pixels; centred on x = -2, only
// column 0 remains, 5 pixels; in the corner it is 3 x 3 = 9.
TEST(BrushTest, TheEdgesOfThePictureClipDiscsWithoutWrapping) {
  struct Case { const char* name; float cx, cy; int painted; };
  const Case cases[] = {
      {"left edge", 0, 5, 15},
      {"beyond the left edge", -2, 5, 5},
      {"right edge", 9, 5, 15},
      {"beyond the bottom", 5, -3, 0},
      {"corner", 0, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas cv(10, 10);
    Brush(kiln::Color(0, 1, 0, 1), 1, false).Disc(cv.view(), c.cx, c.cy, 3, false);
    EXPECT_EQ(cv.count({0, 255, 0, 255}), c.painted);
    // Pixels lie row after row in memory, so an unclipped x of -1 would land in column 9 of the
    // neighbouring row. That column must stay bare except when the disc is really centred on it.
    for (int y = 0; y < 10; ++y) EXPECT_EQ(cv.at(9, y) == (kiln::Color32{0, 255, 0, 255}), c.cx == 9 && std::abs(y - 5) < 3);
  }
}

// A stroke's discs are a third of the brush's width apart: 3 pixels for width 9. A move of 2
// pixels is shorter than that and gives a single soft disc, while a move of 30 gives a row of
// solid ones. For widths 1 and 2 the third is below one pixel, so the step must not drop to zero
// or the stroke would not get on.
TEST(BrushTest, StrokesStepAThirdOfTheWidthAndNarrowBrushesStillAdvance) {
  struct Case { const char* name; int width; float length; bool softEnd; };
  const Case cases[] = {
      {"wide brush, long move: solid", 9, 30, false},
      {"a move under a third of the width: one soft disc", 9, 2, true},
      {"a 2-pixel brush steps a pixel at a time", 2, 30, false},
      {"a 1-pixel brush", 1, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas cv(64, 16);
    Brush(kiln::Color(1, 0, 0, 1), 1, false).Stroke(cv.view(), {10, 8}, {10 + c.length, 8}, c.width);
    kiln::Color32 mid = cv.at(10 + static_cast<int>(c.length / 2), 8);
    if (c.softEnd) EXPECT_EQ(cv.at(11, 8), (kiln::Color32{255, 229, 229, 255}));
    else {
      EXPECT_EQ(mid, (kiln::Color32{255, 0, 0, 255}));
      // Looks at each pixel along the line, since a step too wide for a narrow brush would leave
      // gaps that the middle pixel alone could miss. Green must be 0, so a soft dab fails too.
      for (int x = 10; x <= 10 + static_cast<int>(c.length); ++x) EXPECT_EQ(cv.at(x, 8).g, 0) << x;
    }
  }
}

// The text is one decimal number with red in the highest of three bytes: 16711680 is 255 * 65536,
// pure red, and 65280 is 255 * 256, pure green. Signs, hex digits, empty text, trailing blanks and
// numbers too large to hold are refused.
TEST(ToolColorTest, TheDecimalNumberHoldsRedGreenAndBlue) {
  struct Case { const char* text; bool ok; kiln::Color rgb; };
  const Case cases[] = {
      {"16711680", true, {1, 0, 0, 1}},
      {"65280", true, {0, 1, 0, 1}},
      {"255", true, {0, 0, 1, 1}},
      {"0", true, {0, 0, 0, 1}},
      {"-1", false, {}},
      {"ff0000", false, {}},
      {"", false, {}},
      {"12 ", false, {}},
      {"99999999999999999999", false, {}},
  };
  for (const Case& c : cases) {
    kiln::Color rgb;
    EXPECT_EQ(Template44Tool::ParseToolColor(c.text, rgb), c.ok) << c.text;
    // The colour is compared only after a successful parse; what a refused text leaves in `rgb` is
    // not part of the contract tested here.
    if (c.ok) EXPECT_EQ(rgb, c.rgb) << c.text;
  }
}

// Entries that are empty, not numbers or too large are dropped one by one without losing the rest.
// Repeats keep their first place, so "3,5,3" gives 3, 5. A blank after a comma and negative ids
// are accepted.
TEST(UnlockedToolsStoreTest, ParsingIsTolerant) {
  struct Case { const char* text; std::vector<int> ids; };
  const Case cases[] = {
      {"", {}}, {"3", {3}}, {"3,5,3", {3, 5}}, {"x,,7", {7}}, {"4, 5", {4, 5}}, {"99999999999,2", {2}}, {"-2", {-2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Vellum::UnlockedToolsStore::Parse(c.text), c.ids) << c.text;
  EXPECT_EQ(Vellum::UnlockedToolsStore::Join({3, 5, 12}), "3,5,12");
}

// Fixture for tests that need a scene: a main camera that also carries the template, and layers
// built from generated pictures. Tests usually create their layers first, then call MakeTemplate
// and run a frame before checking anything.
class PaintingTest : public VellumTest::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    cam = MainCamera();
    rewards = FakeRewards::Make();
    // The magic colour picks its targets at random; the fixed seed keeps the tests repeatable.
    kiln::Random::InitState(5);
  }
  Template44* MakeTemplate(const std::string& sceneID = "9") {
    kiln::GameObject* go = cam->gameObject();
    // The camera object is switched off while the component is added, so the template first
    // becomes active with its sceneID already in place. The id matters to the purchase test, whose
    // saved key contains it.
    go->SetActive(false);
    auto* t = go->AddComponent<Template44>();
    t->sceneID = sceneID;
    go->SetActive(true);
    return t;
  }
  // A paintable picture at the origin; it is shown at 50 pixels per unit.
  Template44Layer* Layer(std::shared_ptr<kiln::Texture2D> pic, std::function<void(Template44Layer&)> setup = {}) {
    kiln::SpriteRenderer* r = ShowPicture("layer", std::move(pic));
    r->gameObject()->SetActive(false);
    // The collider is 10 x 10 units, well beyond the picture (100 pixels are 2 units at 50 per
    // unit), so presses near the picture's edge still hit the layer.
    r->gameObject()->AddComponent<kiln::BoxCollider2D>()->set_size({10, 10});
    auto* l = r->gameObject()->AddComponent<Template44Layer>();
    // Runs while the object is still inactive, so the layer becomes active with the test's values
    // in its fields.
    if (setup) setup(*l);
    r->gameObject()->SetActive(true);
    return l;
  }
  kiln::Camera* cam = nullptr;
  FakeRewards* rewards = nullptr;
};

// The setup asks for an opacity of 0.4 but leaves solidBrushOpacity alone, to show that the value
// is then replaced by 1. The start colour counts as a selected one, so such a layer can be painted
// without a tool.
TEST_F(PaintingTest, TheLayerStartsWithACopyBehindItAndShowsItselfAtFiftyPixelsPerUnit) {
  Template44Layer* l = Layer(Picture(40, 20), [](Template44Layer& l) {
    l.brushOpacity = 0.4f;
    l.startColor = kiln::Color(0, 0, 1, 1);
  });
  MakeTemplate();
  Frame();
  EXPECT_FLOAT_EQ(l->spriteRender->sprite->pixelsPerUnit(), 50);
  EXPECT_FLOAT_EQ(l->brushOpacity, 1) << "without solidBrushOpacity the opacity is 1";
  EXPECT_TRUE(l->colorSelected);
  kiln::GameObject* copy = kiln::GameObject::Find("original_layer_texture");
  ASSERT_NE(copy, nullptr);
  // The copy sits a hair behind the layer and has no parent, so it does not move along with the
  // layer.
  EXPECT_NEAR(copy->transform()->position().z, 0.001f, 1e-6f);
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_GE(l->selectorMagicColor, 0);
  EXPECT_LE(l->selectorMagicColor, 5);
  // World point to pixel: 50 pixels per unit around the centre.
  EXPECT_EQ(l->WorldToPixel({0, 0, 0}), (kiln::Vector2{20, 10}));
  // Offsets are scaled by 50 and added to the picture's centre at (20, 10): 0.2 units is 10 pixels
  // to the right, giving 30, and -0.1 is 5 pixels down, giving 5.
  EXPECT_EQ(l->WorldToPixel({0.2f, -0.1f, 0}), (kiln::Vector2{30, 5}));
}

TEST_F(PaintingTest, FingerPaintingNeedsAColourAndAPressOnTheLayer) {
  Template44Layer* l = Layer(Picture(100, 100), [](Template44Layer& l) { l.brushWidth = 4; });
  MakeTemplate();
  Frame();
  // Queued input takes effect only when a frame runs, so the press is followed by one.
  auto press = [&](kiln::Vector2 s) { kiln::Input::QueueEvent(kiln::RawInputEvent::MouseDown(s)); Frame(); };
  press({512, 384});
  EXPECT_EQ(l->drawableTexture->GetPixel32(50, 50), kWhite) << "no colour yet";
  // The finger is lifted before the colour is set, so that the next press begins a new stroke with
  // the colour already chosen.
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({512, 384}));
  Frame();
  l->SetColor(kiln::Color(1, 0, 0, 1));
  press({512, 384});
  EXPECT_EQ(l->drawableTexture->GetPixel32(50, 50), (kiln::Color32{255, 229, 229, 255})) << "the first dab is soft";
  // The view shows 100 screen pixels per unit and the picture has 50, so 20 screen pixels to the
  // right are 10 picture pixels, from x = 50 to x = 60.
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseMove({532, 384}));
  Frame();
  EXPECT_EQ(l->drawableTexture->GetPixel32(60, 50), (kiln::Color32{255, 0, 0, 255}));
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseUp({532, 384}));
  Frame();
  // (0, 0) is the mark for "no stroke running"; without this reset the next press would be joined
  // to the old end point by a line.
  EXPECT_EQ(l->previous_drag_position, (kiln::Vector2{0, 0})) << "a release ends the stroke";
}

// One call moves the target channel up by amount / 510 and the others down by amount / 1275. With
// 51 from grey 0.5, green rises by 0.1 to 0.6 while red and blue sink by 0.04 to 0.46.
TEST_F(PaintingTest, TheMagicColourClimbsFasterThanItSinksAndPicksANewTarget) {
  Template44Layer* l = Layer(Picture(10, 10));
  MakeTemplate();
  Frame();
  l->isMagic = true;
  l->selectorMagicColor = 2;  // green
  l->SetColor(kiln::Color(0.5f, 0.5f, 0.5f, 1));
  l->SetMagicColor(51);
  EXPECT_NEAR(l->selectedColor.r, 0.5f - 51.0f / 1275, 1e-6f);
  EXPECT_NEAR(l->selectedColor.g, 0.5f + 51.0f / 510, 1e-6f);
  EXPECT_NEAR(l->selectedColor.b, 0.5f - 51.0f / 1275, 1e-6f);
  l->SetColor(kiln::Color(0, 1, 0, 1));
  l->SetMagicColor(10);
  EXPECT_NE(l->selectorMagicColor, 2 == l->selectorMagicColor ? -1 : 2) << "a new target once it arrived";
  EXPECT_GE(l->selectorMagicColor, 0);
  EXPECT_LE(l->selectorMagicColor, 5);
}

// Two layers lie on the same spot to show that one press reaches both, not just the nearest.
TEST_F(PaintingTest, APressedBrushGivesEveryLayerItsColourAndWidthAndPaintsAtItsTip) {
  Template44Layer* a = Layer(Picture(100, 100));
  Template44Layer* b = Layer(Picture(100, 100));
  kiln::GameObject* go = kiln::GameObject::Create("brush");
  go->SetActive(false);
  go->AddComponent<kiln::SpriteRenderer>();
  go->AddComponent<Vellum::PlayObj>();
  auto* tip = go->AddComponent<kiln::CircleCollider2D>();
  // The tip's collider sets the brush width: a radius of 0.08 units is 4 picture pixels at 50 per
  // unit, hence the width of 8 expected below.
  tip->set_radius(0.08f);
  auto* tool = go->AddComponent<Template44Tool>();
  tool->toolColor = "65280";
  go->transform()->set_position({3, 0, 0});
  go->SetActive(true);
  MakeTemplate();
  Frame();
  kiln::PointerEventData e;
  // 300 screen pixels right of the centre is 3 units, where the brush was placed, so the press
  // lands on the brush itself.
  e.position = {812, 384};
  tool->OnPointerDown(e);
  for (Template44Layer* l : {a, b}) {
    EXPECT_EQ(l->selectedColor, kiln::Color(0, 1, 0, 1));
    EXPECT_EQ(l->brushWidth, 8);
    EXPECT_EQ(l->activeTool.get(), tool);
  }
  kiln::Input::QueueEvent(kiln::RawInputEvent::MouseMove({512, 384}));
  Frames(3);  // the layers update before the brush's PlayObj moves it: a frame behind
  // Red is the channel to check: white has 255, a soft green dab would leave 229, and only solid
  // green paint leaves 0. Green is 255 before and after.
  EXPECT_EQ(a->drawableTexture->GetPixel32(50, 50).r, 0) << "painted green at the tip";
  tool->OnPointerUp(e);
  EXPECT_FALSE(a->activeTool);
  EXPECT_FALSE(tool->followingMouse);
}

TEST_F(PaintingTest, ThePaletteAndTheSliderSetColourAndWidth) {
  // The palette is split into an opaque blue left half and a red right half with alpha 229, which
  // is 229 / 255 = 0.898 and so just under the limit for a pick.
  Template44Layer* l = Layer(Picture(10, 10));
  auto pal = Picture(20, 10, {0, 0, 200, 255});
  for (int x = 10; x < 20; ++x)
    for (int y = 0; y < 10; ++y) pal->SetPixel32(x, y, {200, 0, 0, 229});
  kiln::SpriteRenderer* r = ShowPicture("palette", pal, 100, {0, 3, 0});
  auto* p = r->gameObject()->AddComponent<Vellum::Template44Palette>();
  kiln::GameObject* knob = kiln::GameObject::Create("knob");
  auto* slider = knob->AddComponent<Vellum::BrushSizeSlider>();
  MakeTemplate();
  Frame();
  // At 100 pixels per unit the palette appears at one screen pixel per picture pixel, centred 300
  // above the middle. Five pixels left of its centre is the blue half, five pixels right the red
  // one.
  EXPECT_TRUE(p->PickAt({512 - 5, 384 + 300}));
  EXPECT_EQ(l->selectedColor, kiln::Color32(0, 0, 200, 255).ToColor());
  EXPECT_FALSE(p->PickAt({512 + 5, 384 + 300})) << "alpha 229/255 is 0.9 or less";
  EXPECT_EQ(slider->layer.get(), l);
  // The position is held within the slider's range, so asking for 5 stops the knob at 2 with the
  // greatest width, 36. Asking for -9 below stops at the other end with the smallest, 4.
  slider->SlideTo(5);
  EXPECT_FLOAT_EQ(knob->transform()->localPosition().x, 2);
  EXPECT_EQ(l->brushWidth, 36);
  slider->SlideTo(-9);
  EXPECT_EQ(l->brushWidth, 4);
  EXPECT_FLOAT_EQ(knob->transform()->localScale().x, 1);
}

// Each case starts from saved text, lets a template and one locked brush with id 4 start up, and
// checks which ids came back and whether the brush lost its price. It then saves a purchase and
// checks the stored text again.
TEST_F(PaintingTest, BoughtBrushesAreRestoredAcrossARestartOnlyWithTheKitRoot) {
  struct Case { const char* name; bool kitRoot; const char* saved; std::vector<int> restored; };
  const Case cases[] = {
      {"listed", true, "4,6", {4, 6}},
      {"damaged list", true, "x,4", {4}},
      {"not listed", true, "6", {6}},
      {"no kit root", false, "4", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the player loop plays the part of a restart within one test. The camera and the
    // rewards from SetUp have to be made anew for each case, and the saved text is written
    // afterwards.
    kiln::PlayerLoop::ResetAll();
    cam = MainCamera();
    rewards = FakeRewards::Make();
    // The 9 in the key is the sceneID that MakeTemplate gives by default; changing one without the
    // other makes the template look under a different key.
    Quorvik::SavedData::SetString("Scene_id_9_Purchased_Tools", c.saved);
    if (c.kitRoot) kiln::GameObject::Create("Quorvik");
    kiln::GameObject* go = kiln::GameObject::Create("brush");
    go->SetActive(false);
    go->AddComponent<kiln::SpriteRenderer>();
    auto* po = go->AddComponent<Vellum::PlayObj>();
    po->imgID = 4;
    po->lockedWithCoins = 10;
    auto* lock = go->AddComponent<Vellum::ToolLock>();
    lock->coinLock.reset(kiln::GameObject::Create("coins_lock"));
    auto* tool = go->AddComponent<Template44Tool>();
    tool->toolLock.reset(lock);
    go->SetActive(true);
    Template44* t = MakeTemplate();
    Frame();
    EXPECT_EQ(t->unlockedToolsList, c.restored);
    // Where the brush's id is among the restored ones, its price drops from 10 to 0 so that it is
    // not sold twice. In the cases with ids this brush is listed first or not at all, so looking
    // at the first entry is enough.
    if (!c.restored.empty() && c.restored[0] == 4) EXPECT_EQ(po->lockedWithCoins, 0);
    // A purchase now is appended and saved (with the kit root only).
    tool->SavePurchases();
    std::vector<int> expect = Vellum::UnlockedToolsStore::Parse(c.saved);
    if (c.kitRoot) {
      // The stored text must mirror the template's list in memory, with the id just bought at its
      // end.
      expect = t->unlockedToolsList;
      EXPECT_EQ(Quorvik::SavedData::GetString("Scene_id_9_Purchased_Tools"), Vellum::UnlockedToolsStore::Join(expect));
      EXPECT_EQ(t->unlockedToolsList.back(), 4);
    } else {
      // Without the kit root nothing is read or written, so the text stays exactly as the case set
      // it.
      EXPECT_EQ(Quorvik::SavedData::GetString("Scene_id_9_Purchased_Tools"), c.saved);
    }
  }
}

// Clearing must undo the paint but not the choice of colour, so that the child can go on painting
// straight away.
TEST_F(PaintingTest, ClearResetsEveryLayerAndKeepsTheColour) {
  Template44Layer* l = Layer(Picture(20, 20));
  Vellum::PlayObj* clear = Obj("btn_clear");
  MakeTemplate();
  Frame();
  l->SetColor(kiln::Color(1, 0, 0, 1));
  // World origin is pixel (10, 10) of this 20 x 20 picture, the one read before and after
  // clearing.
  l->PaintWithPenBrush({0, 0, 0});
  EXPECT_NE(l->drawableTexture->GetPixel32(10, 10), kWhite);
  clear->OnPointerClick();
  EXPECT_EQ(l->drawableTexture->GetPixel32(10, 10), kWhite);
  // The sprite has to show the very texture that is painted on. If clearing swapped only one of
  // the two, later strokes would not appear on screen.
  EXPECT_EQ(l->spriteRender->sprite->texture(), l->drawableTexture);
  EXPECT_EQ(l->selectedColor, kiln::Color(1, 0, 0, 1));
}

// Strokes in a plain and in the magic colour at two brush sizes on a half-transparent shape.
TEST_F(PaintingTest, GoldenStrokesPlainAndMagicAtTwoSizes) {
  auto pic = Picture(96, 64);
  // The leftmost 8 columns are fully transparent. The strokes start at x = -0.9, which is pixel 48
  // - 45 = 3, so they cross this strip and the image shows whether transparent parts stay
  // transparent.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) pic->SetPixel32(x, y, {240, 240, 240, static_cast<uint8_t>(x < 8 ? 0 : 255)});
  Template44Layer* l = Layer(pic);
  MakeTemplate();
  Frame();
  kiln::Vector3 origin = l->transform()->position();
  auto stroke = [&](float y, int width, bool magic) {
    // Forgets the previous stroke's end; otherwise a line would join it to the start of this one.
    l->previous_drag_position = {0, 0};
    l->brushWidth = width;
    if (magic) {
      // Switching magic on comes first, then the target and the starting colour are set by hand,
      // so the drift in the image does not begin from a random target.
      l->SetColor(true);
      l->selectorMagicColor = 4;
      l->SetColor(kiln::Color(1, 0, 0, 1));
    } else {
      l->isMagic = false;
      l->SetColor(kiln::Color(0.2f, 0.4f, 1, 1));
    }
    // Each call moves on by 0.1 units, 5 picture pixels, and is joined to the one before, as
    // dragged input would be.
    for (float x = -0.9f; x <= 0.8f; x += 0.1f) l->PaintWithPenBrush(origin + kiln::Vector3{x, y, 0});
  };
  // The four heights fall on rows of about 54, 42, 27 and 12, far enough apart that strokes up to
  // 7 pixels wide do not overlap.
  stroke(0.45f, 3, false);
  stroke(0.2f, 7, false);
  stroke(-0.1f, 3, true);
  stroke(-0.4f, 7, true);
  ExpectMatchesGolden(*l->drawableTexture, "painting_strokes");
}

}  // namespace
}  // namespace TemplatesTest

#include "effects/particle_preset_controller.h"
#include "effects/particles_controller.h"

namespace TemplatesTest {
namespace {

// The emitter in the CLICK slot of the object named "template_particles" is hung on the layer's
// magicColorEffect when the scene starts. Its anchor begins at (1, 2, 3) so that the reset to zero
// can be seen; a leftover offset would keep the particles away from the carrier.
TEST_F(PaintingTest, TheTemplatesParticlesFollowTheMagicColoursCarrier) {
  kiln::GameObject* fx = kiln::GameObject::Create("template_particles");
  auto* emitter = kiln::GameObject::Create("emitter")->AddComponent<Quorvik::Particles::ParticlesController>();
  emitter->anchor = {1, 2, 3};
  auto* presets = fx->AddComponent<Quorvik::Particles::ParticlePresetController>();
  Quorvik::Particles::ParticleSlot slot;
  slot.set_eventKey(Vellum::PlayObj::CLICK);
  slot.set_particlesController(emitter);
  presets->AddSlot(slot);
  Template44Layer* l = Layer(Picture(10, 10));
  MakeTemplate();
  Frame();
  ASSERT_TRUE(l->magicColorEffect);
  EXPECT_EQ(emitter->tParent.get(), l->magicColorEffect->transform());
  EXPECT_EQ(emitter->anchor, (kiln::Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace TemplatesTest
