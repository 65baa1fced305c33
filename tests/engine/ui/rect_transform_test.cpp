/*
 * Checks how anchors, pivot, size and parent together give a rect its place, and how canvas
 * scaling and hit tests build on that. A rect is read in its own space with the pivot as origin,
 * while the local position is measured from the parent's pivot, so the expected values come in
 * these two forms. Several tests read a value, change something it depends on and read it again.
 * Those with a canvas run Canvas::UpdateAllLayouts before they read world corners, so that the
 * scale and the canvas size are in place.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace kiln {
namespace {

class RectTransformTest : public test::UITest {};

// Adding a RectTransform gives the object a different transform, and the position, the child and
// the child's parent link have to move over to it. A pointer taken from transform() beforehand
// must be fetched again. With no parent rect, the anchored position equals the local x and y.
TEST_F(RectTransformTest, ReplacesThePlainTransformAndKeepsTheHierarchy) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform(), false);
  parent->transform()->set_localPosition({3, 4, 5});
  auto* rt = parent->AddComponent<RectTransform>();
  EXPECT_EQ(parent->transform(), rt);
  EXPECT_EQ(rt->childCount(), 1);
  EXPECT_EQ(child->transform()->parent(), rt);
  EXPECT_EQ(parent->GetComponent<Transform>(), rt);
  EXPECT_EQ(rt->localPosition(), Vector3(3, 4, 5));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(3, 4));
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndPosition) {
  GameObject* root = GameObject::Create("root");
  auto* p = root->AddComponent<RectTransform>();
  p->set_sizeDelta({200, 100});  // rect (-100, -50, 200, 100)
  // In the second row the anchor is the parent's lower left corner, so the local position is (-100
  // + 5, -50 + 5) = (-95, -45). In the stretched row the size is added to the anchored area: 200 -
  // 20 = 180 and 100 - 10 = 90.
  struct Case { Vector2 aMin, aMax, pivot, pos, size; Rect rect; Vector2 local; };
  Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {40, 20}, Rect(-20, -10, 40, 20), {10, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 20}, Rect(0, 0, 40, 20), {-95, -45}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, Rect(-90, -45, 180, 90), {0, 0}},   // stretched, inset 10 / 5
      {{1, 1}, {1, 1}, {1, 1}, {-4, -4}, {30, 30}, Rect(-30, -30, 30, 30), {96, 46}},         // top-right corner
      {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 7}, {0, 12}, Rect(-100, 0, 200, 12), {0, 7}},      // full width bar
  };
  for (auto& c : cases) {
    auto* rt = test::UITest::Child(root, "c", c.aMin, c.aMax, c.pos, c.size);
    rt->set_pivot(c.pivot);
    // Child takes no pivot, so the position is set once more after the pivot, to count from the
    // final one.
    rt->set_anchoredPosition(c.pos);
    EXPECT_EQ(rt->rect(), c.rect);
    EXPECT_NEAR(rt->localPosition().x, c.local.x, 1e-4);
    EXPECT_NEAR(rt->localPosition().y, c.local.y, 1e-4);
    DestroyImmediate(rt->gameObject());
  }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndMovesFollow) {
  GameObject* root = GameObject::Create("root");
  auto* p = root->AddComponent<RectTransform>();
  p->set_sizeDelta({200, 100});
  auto* rt = test::UITest::Child(root, "corner", {1, 1}, {1, 1}, {-10, -10}, {20, 20});
  // The parent's right edge is at 100, and 100 - 10 = 90. Once the parent is 400 wide the edge is
  // at 200, which gives 190 with the same anchored position.
  EXPECT_NEAR(rt->localPosition().x, 90, 1e-4);
  p->set_sizeDelta({400, 100});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -10));
  EXPECT_NEAR(rt->localPosition().x, 190, 1e-4);
  // Moving it as a Transform moves the anchored position.
  rt->set_localPosition({150, 40, 0});
  // The anchor is now at (200, 50), so (150, 40) lies at (-50, -10) from it.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-50, -10));
  rt->set_position(rt->position() + Vector3(1, 0, 0));
  EXPECT_NEAR(rt->anchoredPosition().x, -49, 1e-4);
  // Offsets move edges.
  rt->set_offsetMin(rt->offsetMin() - Vector2(10, 0));
  // Moving the lower left offset by 10 to the left leaves the right edge in place, so the width
  // grows from 20 to 30.
  EXPECT_NEAR(rt->rect().width, 30, 1e-4);
  Vector3 c[4];
  p->set_localScale({2, 2, 1});
  p->GetWorldCorners(c);
  // Corner 0 is the lower left and corner 2 the upper right; the scale doubles the half sizes of
  // 200 and 50.
  EXPECT_EQ(c[0], Vector3(-400, -100, 0));
  EXPECT_EQ(c[2], Vector3(400, 100, 0));
}

// A rect read once follows every later change it depends on: its own size, anchors and pivot,
// a grandparent's size, a new parent, and a parent taken away.
TEST_F(RectTransformTest, ARectReadBeforeFollowsLaterChanges) {
  GameObject* root = GameObject::Create("root");
  auto* top = root->AddComponent<RectTransform>();
  top->set_sizeDelta({200, 100});
  auto* mid = test::UITest::Child(root, "mid", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* leaf = test::UITest::Child(mid->gameObject(), "leaf", {0, 0}, {1, 1}, {0, 0}, {-20, -10});
  EXPECT_EQ(leaf->rect(), Rect(-90, -45, 180, 90));
  // The new size has to pass through mid, which is stretched and was not touched itself: 400 - 20
  // = 380.
  top->set_sizeDelta({400, 100});
  EXPECT_EQ(leaf->rect(), Rect(-190, -45, 380, 90));
  leaf->set_pivot({0, 0});
  EXPECT_EQ(leaf->rect(), Rect(0, 0, 380, 90));
  leaf->set_anchorMax({0.5f, 1});
  // The anchors now span half the parent's width: 400 x 0.5 - 20 = 180.
  EXPECT_EQ(leaf->rect(), Rect(0, 0, 180, 90));
  mid->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  // mid is now 100 wide, so the leaf has 100 x 0.5 - 20 = 30.
  EXPECT_EQ(leaf->rect(), Rect(0, 0, 30, 90));
  GameObject* other = GameObject::Create("other");
  auto* otherRt = other->AddComponent<RectTransform>();
  otherRt->set_sizeDelta({40, 40});
  leaf->SetParent(otherRt, false);
  // Under the 40 x 40 parent the width is 40 x 0.5 - 20 = 0 and the height 40 - 10 = 30.
  EXPECT_EQ(leaf->rect(), Rect(0, 0, 0, 30));
  DestroyImmediate(other);
  GameObject* lone = GameObject::Create("lone");
  auto* loneRt = lone->AddComponent<RectTransform>();
  auto* kid = test::UITest::Child(lone, "kid", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  loneRt->set_sizeDelta({50, 50});
  EXPECT_EQ(kid->rect(), Rect(-25, -25, 50, 50));
  kid->SetParent(nullptr, false);
  // Without a parent the anchors have no area to stretch over, and only the zero size is left.
  EXPECT_EQ(kid->rect(), Rect(0, 0, 0, 0));
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthHeightOrBlend) {
  CanvasScaler s;
  s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  s.referenceResolution = {800, 600};
  // At 1600 x 600 the width ratio is 2 and the height ratio 1. Expand takes the smaller, Shrink
  // the larger. A match of 0.5 blends them as a geometric mean, the square root of 2 x 1, and not
  // as the average of 1.5.
  struct Case { int w, h; float match; CanvasScaler::ScreenMatchMode mode; float expect; };
  Case cases[] = {{1600, 1200, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 2},
                  {1600, 600, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 2},
                  {1600, 600, 1, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1},
                  {1600, 600, 0.5f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.41421356f},
                  {1600, 600, 0, CanvasScaler::ScreenMatchMode::Expand, 1},
                  {1600, 600, 0, CanvasScaler::ScreenMatchMode::Shrink, 2}};
  for (auto& c : cases) {
    s.matchWidthOrHeight = c.match;
    s.screenMatchMode = c.mode;
    EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.expect, 1e-4) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInScaledUnits) {
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {256, 192};
  Canvas::UpdateAllLayouts();
  // The test screen is 128 x 96, half the reference size. The canvas rect therefore stays in
  // reference units, 256 x 192, while its world corners are in screen pixels.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  RectTransform* rt = canvas->rectTransform();
  EXPECT_EQ(rt->rect().size(), Vector2(256, 192));
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_EQ(c[0], Vector3(0, 0, 0));
  EXPECT_EQ(c[2], Vector3(128, 96, 0));
  // A child anchored to the top-right corner sits at the screen's corner.
  auto* corner = Child(canvas->gameObject(), "corner", {1, 1}, {1, 1}, {0, 0}, {20, 20});
  corner->set_pivot({1, 1});
  Canvas::UpdateAllLayouts();
  corner->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x, 128, 1e-3);
  EXPECT_NEAR(c[2].y, 96, 1e-3);
  // The 20 units shrink to 10 pixels, so the left edge is at 128 - 10 = 118.
  EXPECT_NEAR(c[0].x, 118, 1e-3);
}

// A picture scaled flat in depth (z scale 0, as menu pictures are) is hit only inside its rect.
TEST_F(RectTransformTest, AFlatScaledRectIsHitOnlyInsideIt) {
  Canvas* canvas = MakeCanvas();
  Canvas::UpdateAllLayouts();
  auto* pic = Child(canvas->gameObject(), "picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // A z scale of 0 leaves the full transform without an inverse, so the hit test cannot depend on
  // inverting it.
  pic->set_localScale({0.8f, 0.8f, 0});
  Canvas::UpdateAllLayouts();
  Vector3 c[4];
  pic->GetWorldCorners(c);
  Vector2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  // The picture is 100 x 0.8 = 80 wide on screen, so it reaches 40 from the middle: 39 is still
  // inside and 41 is not.
  struct Case { Vector2 at; bool inside; } cases[] = {
      {mid, true}, {{mid.x + 39, mid.y - 39}, true}, {{mid.x + 41, mid.y}, false}, {{mid.x, mid.y + 200}, false}};
  for (const Case& k : cases)
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*pic, k.at, nullptr), k.inside) << k.at.x << "," << k.at.y;
}

}  // namespace
}  // namespace kiln
