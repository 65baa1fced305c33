/*
 * Builds small UI scenes with the fixture's helpers and checks what a screen point hits, how a
 * button reacts to its state, and how images and text fill their rects. The hit, button and
 * outline tests read results straight from calls. The fill and slicing tests set components up,
 * call RenderSystem::RenderFrame and read colours from the screen at index x + y * 128, so a
 * changed property shows only after another render. Rects here are centred on their position: {50,
 * 10} with size {100, 20} covers x 0..100, y 0..20.
 */
#include <gtest/gtest.h>

#include "engine/input/event_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_raycaster.h"
#include "ui_fixture.h"

namespace kiln {
namespace {

class UIBehaviour : public test::UITest {};

TEST_F(UIBehaviour, RaycastAllListsTopMostFirst) {
  Canvas* low = MakeCanvas("low", 0);
  Canvas* high = MakeCanvas("high", 5);
  auto* back = Child(low->gameObject(), "back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 80});
  back->gameObject()->AddComponent<Image>();
  auto* front = Child(back->gameObject(), "front", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  front->gameObject()->AddComponent<Image>();
  auto* later = Child(low->gameObject(), "later sibling", {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 0}, {20, 20});
  later->gameObject()->AddComponent<Image>();
  auto* top = Child(high->gameObject(), "top", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  top->gameObject()->AddComponent<Image>();

  // The point is the middle of the screen. "top" comes first because its canvas has sort order 5
  // against 0, then a child comes before its parent. "later sibling" spans x 84..104 and is
  // missed.
  auto hits = UIRaycaster::RaycastAll({64, 48});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name, "top");
  EXPECT_EQ(hits[1].gameObject->name, "front");
  EXPECT_EQ(hits[2].gameObject->name, "back");
  // At x = 94 the point is past "front", which ends at 84, but inside "back", which spans 14..114.
  // The later sibling is drawn after "back", so it is listed first.
  hits = UIRaycaster::RaycastAll({64 + 30, 48});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name, "later sibling");
  EXPECT_TRUE(UIRaycaster::RaycastAll({2, 2}).empty());

  // The event system sees the same hits, marked as UI.
  auto events = EventSystem::RaycastAll({64, 48});
  ASSERT_GE(events.size(), 3u);
  EXPECT_TRUE(events[0].ui);
  EXPECT_EQ(events[0].gameObject.get(), top->gameObject());

  // Not a target, inactive, or under a group that lets rays through: skipped.
  top->gameObject()->GetComponent<Image>()->raycastTarget = false;
  // Each of the three objects under the point is ruled out by a different cause, so an empty
  // result needs all three rules to work.
  front->gameObject()->SetActive(false);
  back->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_TRUE(UIRaycaster::RaycastAll({64, 48}).empty());
  EXPECT_EQ(UIRaycaster::Raycast({64, 48}).gameObject, nullptr);
}

TEST_F(UIBehaviour, CameraCanvasHitsUseTheCamera) {
  Camera* cam = MakeCamera();
  cam->targetTexture = nullptr;  // draws on the screen
  Canvas* c = MakeCanvas();
  c->renderMode = RenderMode::ScreenSpaceCamera;
  c->worldCamera = cam;
  // The plane distance is also the depth handed to ScreenToWorldPoint below, which is why the two
  // world positions must agree.
  c->planeDistance = 5;
  auto* r = Child(c->gameObject(), "r", {0, 0}, {0, 0}, {10, 10}, {20, 20});
  r->gameObject()->AddComponent<Image>();
  // The image is 20 wide around (10, 10), so it covers 0..20 on both axes and the later probe at
  // (40, 40) falls outside.
  auto hits = UIRaycaster::RaycastAll({10, 10});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].camera, cam);
  // The canvas lies in front of the camera and covers its view.
  EXPECT_NEAR(hits[0].worldPosition.z, -5, 1e-3);
  EXPECT_NEAR(hits[0].worldPosition.x, cam->ScreenToWorldPoint({10, 10, 5}).x, 1e-3);
  EXPECT_TRUE(UIRaycaster::RaycastAll({40, 40}).empty());
}

TEST_F(UIBehaviour, ButtonClickRunsListenersOnlyWhenInteractable) {
  Canvas* canvas = MakeCanvas();
  auto* rt = Child(canvas->gameObject(), "button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 20});
  auto* img = rt->gameObject()->AddComponent<Image>();
  auto* button = rt->gameObject()->AddComponent<Button>();
  // Anchors {0, 0} to {1, 1} with zero size stretch the label over the whole button, so it covers
  // the button at the click point.
  auto* label = Child(rt->gameObject(), "label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->gameObject()->AddComponent<Text>()->text = "OK";
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The returned id is kept because RemoveListener needs it. The two listeners add 1 and 10, so
  // the total tells which of them ran: 11 means both, and one more press after the removal gives
  // 12.
  int second = button->onClick.AddListener([&] { clicks += 10; });

  // The click lands on the label (top-most); the event goes up to the button.
  auto hit = UIRaycaster::Raycast({64, 48});
  ASSERT_EQ(hit.gameObject, label->gameObject());
  PointerEventData e;
  // The label has no click handler, so the search climbs to its parent; the return value is the
  // object that handled the event, not the one that was hit.
  GameObject* handler = EventSystem::ExecuteHierarchy<IPointerClickHandler>(hit.gameObject, e,
                                                                             &IPointerClickHandler::OnPointerClick);
  EXPECT_EQ(handler, rt->gameObject());
  EXPECT_EQ(clicks, 11);
  button->onClick.RemoveListener(second);
  button->Press();
  EXPECT_EQ(clicks, 12);

  // Tint follows the state; a disabled button ignores clicks.
  button->OnPointerEnter(e);
  button->OnPointerDown(e);
  EXPECT_EQ(img->tint, button->colors.pressedColor);
  // The pointer is still over the button after the release, so the tint goes back to highlighted
  // rather than normal.
  button->OnPointerUp(e);
  EXPECT_EQ(img->tint, button->colors.highlightedColor);
  button->interactable = false;
  button->Press();
  EXPECT_EQ(clicks, 12);
  // interactable is assigned as a plain field; the new tint is checked after an Update.
  button->Update();
  EXPECT_EQ(img->tint, button->colors.disabledColor);
  button->interactable = true;
  // The group sits on the canvas, an ancestor of the button, and blocks it although the button's
  // own flag is true again.
  canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  button->Press();
  EXPECT_EQ(clicks, 12);
  // The group is switched back on first, so that the inactive object is the only reason left for
  // the press to do nothing.
  canvas->gameObject()->GetComponent<CanvasGroup>()->interactable = true;
  rt->gameObject()->SetActive(false);
  button->Press();
  EXPECT_EQ(clicks, 12);
}

TEST_F(UIBehaviour, RadialFillOutlines) {
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(Image::RadialOutline(r, Image::FillMethod::Radial360, 0, 0, true).empty());
  // A quarter from the bottom, clockwise: centre, bottom middle, bottom-left corner, left middle.
  auto q = Image::RadialOutline(r, Image::FillMethod::Radial360, 0, 0.25f, true);
  // The outline is a fan: q[0] is the centre, q[1] the start of the sweep, q[3] its end, with the
  // corners passed on the way between them.
  ASSERT_EQ(q.size(), 4u);
  EXPECT_NEAR(q[1].x, 5, 1e-4);  EXPECT_NEAR(q[1].y, 0, 1e-4);
  EXPECT_NEAR(q[2].x, 0, 1e-4);  EXPECT_NEAR(q[2].y, 0, 1e-4);
  EXPECT_NEAR(q[3].x, 0, 1e-4);  EXPECT_NEAR(q[3].y, 5, 1e-4);
  // Full: all four corners.
  EXPECT_EQ(Image::RadialOutline(r, Image::FillMethod::Radial360, 2, 1, false).size(), 7u);
  // Half of a 180 fill from the bottom edge, clockwise from the left: ends straight up.
  auto h = Image::RadialOutline(r, Image::FillMethod::Radial180, 0, 0.5f, true);
  // Half of 180 degrees is a quarter turn about the bottom middle (5, 0), so the last ray meets
  // the top edge at (5, 10).
  EXPECT_NEAR(h.back().x, 5, 1e-4);
  EXPECT_NEAR(h.back().y, 10, 1e-4);
}

TEST_F(UIBehaviour, HorizontalFillCoversItsShareOfPixels) {
  Canvas* canvas = MakeCanvas();
  auto* rt = Child(canvas->gameObject(), "bar", {0, 0}, {0, 0}, {50, 10}, {100, 20});
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillAmount = 0.3f;
  RenderSystem::RenderFrame(screen);
  int lit = 0;
  // Each comparison adds 0 or 1, so this counts the lit pixels of row 10. The bar is 100 pixels
  // wide and 0.3 of it is 30.
  for (int x = 0; x < 128; ++x) lit += screen->pixels()[x + 10 * 128].r == 255;
  EXPECT_EQ(lit, 30);
  // Origin 1 fills from the right, so x 70..100 is lit: 99 is inside and 60 is not.
  img->fillOrigin = 1;
  RenderSystem::RenderFrame(screen);
  EXPECT_EQ(screen->pixels()[99 + 10 * 128].r, 255);
  EXPECT_EQ(screen->pixels()[60 + 10 * 128].r, 0);
}

TEST_F(UIBehaviour, TextBestFitShrinksToTheRect) {
  Canvas* canvas = MakeCanvas();
  auto* rt = Child(canvas->gameObject(), "t", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 20});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = "Fit this text";
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 4;
  t->resizeTextMaxSize = 60;
  RenderSystem::RenderFrame(screen);
  // Both bounds are strict: the size must have grown past the minimum of 4 and yet stay below the
  // 20-pixel height of the rect, far from the allowed 60.
  EXPECT_GT(t->cachedFontSize(), 4);
  EXPECT_LT(t->cachedFontSize(), 20);
  EXPECT_GT(t->preferredWidth(), 0);
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

class SlicedImage : public test::UITest {};

TEST_F(SlicedImage, BordersStayUnstretched) {
  auto tex = std::make_shared<Texture2D>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Red marks the corners, green the edges and blue the centre, so a pixel's colour tells
      // which of the nine slices drew it.
      bool ex = x < 4 || x >= 12, ey = y < 4 || y >= 12;
      tex->SetPixel32(x, y, ex && ey ? Color32{255, 0, 0, 255} : (ex || ey) ? Color32{0, 255, 0, 255} : Color32{0, 0, 255, 255});
    }
  // Point sampling keeps the three colours exact; blending between neighbours would break the
  // equality checks at slice borders.
  tex->filterMode = FilterMode::Point;
  auto sprite = Sprite::Create(tex, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100);
  sprite->border = Vector4{4, 4, 4, 4};
  Canvas* canvas = MakeCanvas();
  auto* rt = Child(canvas->gameObject(), "panel", {0, 0}, {0, 0}, {42, 26}, {64, 32});  // x 10..74, y 10..42
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = sprite;
  img->type = Image::Type::Sliced;
  RenderSystem::RenderFrame(screen);
  auto at = [&](int x, int y) { return screen->pixels()[x + y * 128]; };
  EXPECT_EQ(at(10, 10), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(at(13, 13), (Color32{255, 0, 0, 255}));
  // x = 13 is the last corner column and 14 the first edge column, since the border keeps its 4
  // pixels from x = 10. Stretched as a whole, 16 to 64, the corner would be 16 wide and this pixel
  // red.
  EXPECT_EQ(at(14, 13), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(at(40, 11), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(at(40, 26), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(at(73, 41), (Color32{255, 0, 0, 255}));
  img->fillCenter = false;
  RenderSystem::RenderFrame(screen);
  // Without the centre slice the black behind the panel shows through.
  EXPECT_EQ(at(40, 26), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace kiln
