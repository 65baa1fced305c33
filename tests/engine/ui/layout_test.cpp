// Layout groups, the content size fitter and the rebuilder: where the children end up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "ui_fixture.h"

namespace kiln {
namespace {

// Box appends to kids and Place looks children up by their index there. A test that calls Box more
// than once must empty kids first, or the indices point at children of an earlier box.
class LayoutTest : public test::UITest {
 protected:
  // A 100 x 60 box at the canvas centre with n children of the given size.
  RectTransform* Box(int n, Vector2 childSize = {20, 10}) {
    Canvas* c = MakeCanvas();
    Canvas::UpdateAllLayouts();
    RectTransform* box = Child(c->gameObject(), "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60});
    // Without a layout the children would all lie on top of each other at the box centre, so
    // distinct places can only come from the group under test.
    for (int i = 0; i < n; ++i) kids.push_back(Child(box->gameObject(), "Child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, childSize));
    return box;
  }
  // A child's rect in the box's space: (x from the left edge, y from the top edge, w, h).
  Rect Place(RectTransform* box, int i) const {
    // Local positions count upwards from the box's pivot, so y is turned round against the top
    // edge. With the box rect at (-50, -30, 100, 60), a 20 x 10 child centred at (-36, 21) gives x
    // = -36 - 10 + 50 = 4 and y = 30 - (21 + 5) = 4. Child scale and rotation are not taken into
    // account.
    Rect b = box->rect();
    RectTransform* k = kids[size_t(i)];
    Rect r = k->rect();
    Vector3 lp = k->localPosition();
    return Rect(lp.x + r.x - b.x, b.yMax() - (lp.y + r.yMax()), r.width, r.height);
  }
  std::vector<RectTransform*> kids;
};

void ExpectRect(Rect r, Rect e, const char* what) {
  EXPECT_FLOAT_EQ(r.x, e.x) << what;
  EXPECT_FLOAT_EQ(r.y, e.y) << what;
  EXPECT_FLOAT_EQ(r.width, e.width) << what;
  EXPECT_FLOAT_EQ(r.height, e.height) << what;
}

TEST_F(LayoutTest, VerticalAndHorizontalGroups) {
  // Padding leaves an area of 92 x 52. For lower right, the two children take 10 + 2 + 10 = 22, so
  // the first starts at 56 - 22 = 34. When both sizes are controlled and expanded, each gets (52 -
  // 2) / 2 = 25 in height. In the centred row the 42 wide content starts at 4 + (92 - 42) / 2 =
  // 29.
  struct Case {
    const char* what;
    bool vertical, controlW, controlH, expandW, expandH;
    TextAnchor align;
    Rect first, second;
  };
  // Padding 4 on every side, spacing 2; children 20 x 10; the box is 100 x 60.
  const Case cases[] = {
      {"vertical, own sizes, upper left", true, false, false, false, false, TextAnchor::UpperLeft, {4, 4, 20, 10}, {4, 16, 20, 10}},
      {"vertical, own sizes, lower right", true, false, false, false, false, TextAnchor::LowerRight, {76, 34, 20, 10}, {76, 46, 20, 10}},
      {"vertical, width controlled and expanded", true, true, false, true, false, TextAnchor::UpperLeft, {4, 4, 92, 10}, {4, 16, 92, 10}},
      {"vertical, both controlled and expanded", true, true, true, true, true, TextAnchor::UpperLeft, {4, 4, 92, 25}, {4, 31, 92, 25}},
      {"horizontal, own sizes, middle centre", false, false, false, false, false, TextAnchor::MiddleCenter, {29, 25, 20, 10}, {51, 25, 20, 10}},
      {"horizontal, both controlled and expanded", false, true, true, true, true, TextAnchor::UpperLeft, {4, 4, 45, 52}, {51, 4, 45, 52}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old pointers are dropped along with the world they belong to; each case then builds its
    // own canvas and box.
    kids.clear();
    World::Reset();
    RectTransform* box = Box(2);
    // The two arms create different classes, so one is cast to the shared base to give the
    // conditional a common type.
    HorizontalOrVerticalLayoutGroup* g = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(box->gameObject()->AddComponent<VerticalLayoutGroup>())
                                                    : box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->padding = {4, 4, 4, 4};
    g->spacing = 2;
    g->childControlWidth = c.controlW;
    g->childControlHeight = c.controlH;
    g->childForceExpandWidth = c.expandW;
    g->childForceExpandHeight = c.expandH;
    g->childAlignment = c.align;
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    ExpectRect(Place(box, 0), c.first, "first");
    ExpectRect(Place(box, 1), c.second, "second");
  }
}

TEST_F(LayoutTest, ControlledChildrenTakeTheirLayoutElementSizes) {
  RectTransform* box = Box(3);
  auto* g = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // Forced expansion would let the fixed child share the spare width too, and its 30 would not
  // hold.
  g->childForceExpandWidth = false;
  auto* fixed = kids[0]->gameObject()->AddComponent<LayoutElement>();
  fixed->preferredWidth = 30;
  auto* flex = kids[1]->gameObject()->AddComponent<LayoutElement>();
  flex->flexibleWidth = 1;
  kids[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  EXPECT_FLOAT_EQ(Place(box, 0).width, 30);
  EXPECT_FLOAT_EQ(Place(box, 1).x, 30);
  // The flexible child asks for no width of its own and takes what is left: 100 - 30 = 70. The
  // ignored child gets no share of it.
  EXPECT_FLOAT_EQ(Place(box, 1).width, 70);  // the rest of the row
  EXPECT_FLOAT_EQ(kids[2]->anchoredPosition().x, 0);  // left where it was
  // Spare space handed out does not count as preferred size, so the total is just the 30 of the
  // fixed child.
  EXPECT_FLOAT_EQ(g->GetTotalPreferredSize(0), 30);
}

// The child at index 3 tells the fill orders apart: with two columns it is in column 1, row 1, at
// (22, 12); with two rows the five children need three columns and it starts the second row at (0,
// 12). Preferred sizes follow from the counts, so two columns and three rows give 42 x 34.
TEST_F(LayoutTest, GridWithFixedColumnsRowsOrFlexible) {
  struct Case {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Corner corner;
    // In the flexible case four columns fit, since 4 x 20 + 3 x 2 = 86 and a fifth would need 108,
    // so the fourth child is at x = 66. The preferred width of 64 stands for only three columns.
    // Filling columns first from the lower right puts this child in the middle column, upper row.
    Rect fourth;  // place of the fourth child
    float preferredWidth, preferredHeight;
  };
  // Cells 20 x 10, spacing 2 x 2, 5 children, box 100 x 60.
  const Case cases[] = {
      {"two columns", GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Corner::UpperLeft, {22, 12, 20, 10}, 42, 34},
      {"two rows", GridLayoutGroup::Constraint::FixedRowCount, 2, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Corner::UpperLeft, {0, 12, 20, 10}, 64, 22},
      {"flexible, as many columns as fit", GridLayoutGroup::Constraint::Flexible, 0, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Corner::UpperLeft, {66, 0, 20, 10}, 64, 22},
      {"columns first from the lower right", GridLayoutGroup::Constraint::FixedColumnCount, 3,
       GridLayoutGroup::Axis::Vertical, GridLayoutGroup::Corner::LowerRight, {22, 0, 20, 10}, 64, 22},
      {"a count below one counts as one", GridLayoutGroup::Constraint::FixedColumnCount, 0,
       GridLayoutGroup::Axis::Horizontal, GridLayoutGroup::Corner::UpperLeft, {0, 36, 20, 10}, 20, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kids.clear();
    World::Reset();
    // The children's own 7 x 7 differs from the cell size, so a result of 20 x 10 proves that the
    // grid sets it.
    RectTransform* box = Box(5, {7, 7});
    auto* g = box->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {20, 10};
    g->spacing = {2, 2};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startAxis = c.axis;
    g->startCorner = c.corner;
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    ExpectRect(Place(box, 3), c.fourth, "fourth");
    EXPECT_FLOAT_EQ(g->GetTotalPreferredSize(0), c.preferredWidth);
    EXPECT_FLOAT_EQ(g->GetTotalPreferredSize(1), c.preferredHeight);
  }
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsSizeAndCanvasesRebuildWhenChildrenChange) {
  RectTransform* box = Box(3);
  auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The children keep their own heights, so the expected sums use 10 for each child from Box.
  g->childControlHeight = false;
  g->childForceExpandHeight = false;
  g->spacing = 5;
  auto* fit = box->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Canvas::UpdateAllLayouts();  // enabled controllers are rebuilt with the canvas
  // Three heights of 10 and two gaps of 5 make 40.
  EXPECT_FLOAT_EQ(box->rect().height, 40);
  EXPECT_FLOAT_EQ(box->rect().width, 100);  // horizontal left alone
  // A child switched off, and one more added: the next canvas layout sees both.
  kids[0]->gameObject()->SetActive(false);
  Canvas::UpdateAllLayouts();
  // An inactive child takes up neither height nor spacing: 10 + 5 + 10 = 25.
  EXPECT_FLOAT_EQ(box->rect().height, 25);
  Child(box->gameObject(), "Late", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 30});
  Canvas::UpdateAllLayouts();
  // The late child adds its 30 and one more gap: 10 + 10 + 30 + 2 x 5 = 60.
  EXPECT_FLOAT_EQ(box->rect().height, 60);
  // A change the signature cannot see waits for MarkLayoutForRebuild.
  auto* e = kids[1]->gameObject()->AddComponent<LayoutElement>();
  e->minHeight = 1;  // not controlled: no effect anyway
  g->spacing = 0;
  Canvas::UpdateAllLayouts();
  // With the gaps gone, only the three active heights remain: 10 + 10 + 30 = 50.
  EXPECT_FLOAT_EQ(box->rect().height, 50);
  fit->verticalFit = ContentSizeFitter::FitMode::MinSize;
  Canvas::UpdateAllLayouts();
  EXPECT_FLOAT_EQ(box->rect().height, 50);  // min equals preferred for own-sized children
}

TEST_F(LayoutTest, NestedGroupsLayOutInnerFirst) {
  RectTransform* box = Box(0);
  auto* outer = box->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The outer group must control heights, or it would not write the row's preferred height into
  // its rect.
  outer->childControlHeight = true;
  outer->childForceExpandHeight = false;
  // The row starts with no size at all, so the 14 and the 100 checked below can only come from the
  // layout.
  RectTransform* row = Child(box->gameObject(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* inner = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The cells keep their 10 x 14. The row's height is known only after the inner group has
  // measured them, which is why the outer group depends on the inner one being measured first.
  inner->childControlHeight = false;
  inner->childControlWidth = false;
  inner->childForceExpandHeight = false;  // else the row is flexible and fills the column
  for (int i = 0; i < 3; ++i) Child(row->gameObject(), "Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 14});
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  EXPECT_FLOAT_EQ(row->rect().height, 14);  // the row's preferred height from its cells
  EXPECT_FLOAT_EQ(row->rect().width, 100);
}

}  // namespace
}  // namespace kiln
