// Masks: culling of graphics outside a rect mask, hit tests cut by rect and graphic masks.
#include <gtest/gtest.h>

#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_raycaster.h"
#include "ui_fixture.h"

namespace kiln {
namespace {

class CountingImage : public Image {
 public:
  int draws = 0;
  void Draw(const UIDrawContext& ctx) override {
    ++draws;
    Image::Draw(ctx);
  }
};

class MaskTest : public test::UITest {
 protected:
  // A 40 x 40 viewport at the canvas centre (44..84, 28..68) and four 20 x 20 children: inside,
  // across the left edge, wholly above, wholly to the right.
  void SetUp() override {
    UITest::SetUp();
    Canvas* c = MakeCanvas();
    view = Child(c->gameObject(), "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    view->gameObject()->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.1f, 1);
    const Vector2 places[] = {{0, 0}, {-25, 0}, {0, 35}, {35, 0}};
    for (Vector2 p : places) {
      RectTransform* rt = Child(view->gameObject(), "Piece", {0.5f, 0.5f}, {0.5f, 0.5f}, p, {20, 20});
      pieces.push_back(rt->gameObject()->AddComponent<CountingImage>());
    }
  }
  Color32 Pixel(int x, int y) const { return screen->pixels()[y * screen->width() + x]; }
  RectTransform* view = nullptr;
  std::vector<CountingImage*> pieces;
};

TEST_F(MaskTest, RectMaskSkipsGraphicsWhollyOutsideAndClipsTheRest) {
  RenderSystem::RenderFrame(screen);
  for (auto* p : pieces) EXPECT_EQ(p->draws, 1);
  EXPECT_EQ(Pixel(64, 84).r, 255);  // the piece above is drawn without a mask
  view->gameObject()->AddComponent<RectMask2D>();
  RenderSystem::RenderFrame(screen);
  EXPECT_EQ(pieces[0]->draws, 2);
  EXPECT_EQ(pieces[1]->draws, 2);  // partly inside: drawn, clipped
  EXPECT_EQ(pieces[2]->draws, 1);
  EXPECT_EQ(pieces[3]->draws, 1);
  EXPECT_EQ(Pixel(64, 84).r, 0);    // nothing above the view now
  EXPECT_EQ(Pixel(45, 48).r, 255);  // the left piece inside the view
  EXPECT_EQ(Pixel(42, 48).r, 0);    // and cut at its edge
}

TEST_F(MaskTest, HitsOutsideAMaskMissWhatItHides) {
  struct Case {
    const char* what;
    bool rectMask, shapeMask;
    Vector2 point;
    int expectedPiece;  // -1: the hit is not a piece
  };
  const Case cases[] = {
      {"no mask: the piece above the view", false, false, {64, 84}, 2},
      {"rect mask: nothing above the view", true, false, {64, 84}, -1},
      {"rect mask: the left piece inside", true, false, {46, 48}, 1},
      {"rect mask: the left piece outside", true, false, {40, 48}, -1},
      {"graphic mask: the piece inside", false, true, {64, 48}, 0},
      {"graphic mask: the piece to the right", false, true, {90, 48}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (auto* m = view->gameObject()->GetComponent<RectMask2D>()) World::DestroyImmediate(m);
    if (auto* m = view->gameObject()->GetComponent<Mask>()) World::DestroyImmediate(m);
    if (c.rectMask) view->gameObject()->AddComponent<RectMask2D>();
    if (c.shapeMask) view->gameObject()->AddComponent<Mask>();
    UIRaycastHit hit = UIRaycaster::Raycast(c.point);
    int found = -1;
    for (size_t i = 0; i < pieces.size(); ++i)
      if (hit.graphic == pieces[i]) found = int(i);
    EXPECT_EQ(found, c.expectedPiece);
  }
}

TEST_F(MaskTest, GraphicMaskFollowsTheSpriteAndCanHideItself) {
  auto* img = view->gameObject()->GetComponent<Image>();
  img->sprite = test::SceneTest::Disc(Color32{255, 255, 255, 255}, 32, 16);
  auto* mask = view->gameObject()->AddComponent<Mask>();
  mask->showMaskGraphic = false;
  pieces[0]->rectTransform()->set_sizeDelta({40, 40});
  pieces[0]->color = Color(0, 1, 0, 1);
  screen->Clear(Color32{0, 0, 0, 255});
  RenderSystem::RenderFrame(screen);
  EXPECT_EQ(Pixel(64, 48).g, 255);  // inside the disc
  EXPECT_EQ(Pixel(45, 29).g, 0);    // the view's corner, outside the disc
}

}  // namespace
}  // namespace kiln
