// Long lists under a rect mask: only the children that can show are visited, and nothing that
// shows is left out (moved, turned, nested, added or re-laid-out items), nor are taps changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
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

class CountingText : public Text {
 public:
  int draws = 0;
  void Draw(const UIDrawContext& ctx) override {
    ++draws;
    Text::Draw(ctx);
  }
};

constexpr int kItems = 40;

class ChildCullingTest : public test::UITest {
 public:
  // A 40 x 40 masked view at the canvas centre (pixels 44..84, 28..68) over a column of 40
  // items 40 x 10, scrolled by the content's anchored y.
  void SetUp() override {
    UITest::SetUp();
    Canvas* c = MakeCanvas();
    view = Child(c->gameObject(), "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    view->gameObject()->AddComponent<RectMask2D>();
    content = Child(view->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    content->set_pivot({0.5f, 1});
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < kItems; ++i) items.push_back(Item(content->gameObject(), "Item", i, {40, 10}));
  }

  CountingImage* Item(GameObject* parent, const char* name, int i, Vector2 size) {
    RectTransform* rt = Child(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* img = rt->gameObject()->AddComponent<CountingImage>();
    img->color = Color(float(i * 4) / 255, 1, 1, 1);
    return img;
  }

  // Draws one frame with the content scrolled by s and returns how often each graphic drew.
  std::vector<int> Frame(float s, const std::vector<CountingImage*>& watched) {
    content->set_anchoredPosition({0, s});
    for (CountingImage* g : watched) g->draws = 0;
    RenderSystem::RenderFrame(screen);
    std::vector<int> out;
    for (CountingImage* g : watched) out.push_back(g->draws);
    return out;
  }

  // Whether a graphic's rect, where it is now, overlaps the view (what must be drawn).
  bool Shows(const CountingImage* g) const {
    if (!g->isActiveAndEnabled()) return false;
    Vector3 gc[4], vc[4];
    g->rectTransform()->GetWorldCorners(gc);
    view->GetWorldCorners(vc);
    float x0 = gc[0].x, x1 = gc[0].x, y0 = gc[0].y, y1 = gc[0].y;
    for (const Vector3& p : gc) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return x1 > vc[0].x && x0 < vc[2].x && y1 > vc[0].y && y0 < vc[2].y;
  }

  void ExpectDrawnExactlyWhereShown(const std::vector<CountingImage*>& watched, const std::vector<int>& draws) {
    for (size_t i = 0; i < watched.size(); ++i) EXPECT_EQ(draws[i], Shows(watched[i]) ? 1 : 0) << "graphic " << i;
  }

  Color32 Pixel(int x, int y) const { return screen->pixels()[y * screen->width() + x]; }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  std::vector<CountingImage*> items;
};

TEST_F(ChildCullingTest, ScrolledItemsDrawExactlyWhenTheyShow) {
  struct Case {
    float scroll;
    int shown;    // items expected to draw
    int atCentre; // the item under the view's centre (-1: not checked)
  };
  // Scrolls of 5 past a multiple of 10 put an item's middle at the view's centre.
  const Case cases[] = {{0, 4, -1}, {5, 5, 2}, {95, 5, 11}, {255, 5, 27}, {355, 5, 37}, {120, 4, -1}, {5, 5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scroll);
    std::vector<int> draws = Frame(c.scroll, items);
    ExpectDrawnExactlyWhereShown(items, draws);
    EXPECT_EQ(std::count(draws.begin(), draws.end(), 1), c.shown);
    if (c.atCentre >= 0) {
      EXPECT_EQ(Pixel(64, 48).r, c.atCentre * 4);
    }
  }
}

// Items that leave the column's order or reach outside their own rect still draw where they
// show. Each case is measured in a first frame and changed after it.
TEST_F(ChildCullingTest, ItemsOffTheirLayoutPlaceAreNotCulled) {
  using Setup = std::function<GameObject*(ChildCullingTest&)>;  // the object whose graphic must show
  using Change = std::function<void(GameObject*)>;
  auto item = [](int i) -> Setup { return [i](ChildCullingTest& t) { return t.items[size_t(i)]->gameObject(); }; };
  // A 10 x 10 child of the far item 30, lifted into the view; with or without its graphic.
  auto farChild = [](bool withGraphic) -> Setup {
    return [withGraphic](ChildCullingTest& t) {
      RectTransform* badge = Child(t.items[30]->gameObject(), "Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {10, 10});
      if (withGraphic) badge->gameObject()->AddComponent<CountingImage>();
      return badge->gameObject();
    };
  };
  struct Case {
    const char* what;
    Setup setup;
    Change change;
  };
  const Case cases[] = {
      {"an item moved by hand into the view", item(30),
       [](GameObject* go) { static_cast<RectTransform*>(go->transform())->set_anchoredPosition({20, -15}); }},
      {"an item turned so that it reaches into the view", item(5),
       [](GameObject* go) { go->transform()->set_localEulerAngles({0, 0, 90}); }},
      {"an item scaled so that it reaches into the view", item(6),
       [](GameObject* go) { go->transform()->set_localScale({1, 6, 1}); }},
      {"a child of a far item placed inside the view", farChild(true), nullptr},
      {"a graphic added later to such a child", farChild(false),
       [](GameObject* go) { go->AddComponent<CountingImage>(); }},
      {"such a child shown later",
       [farChild](ChildCullingTest& t) {
         GameObject* go = farChild(true)(t);
         go->SetActive(false);
         return go;
       },
       [](GameObject* go) { go->SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    items.clear();
    SetUp();
    GameObject* target = c.setup(*this);
    Frame(0, items);
    if (c.change) c.change(target);
    auto* g = target->GetComponent<CountingImage>();
    ASSERT_NE(g, nullptr);
    std::vector<CountingImage*> watched = items;
    if (std::find(items.begin(), items.end(), g) == items.end()) watched.push_back(g);
    std::vector<int> draws = Frame(0, watched);
    EXPECT_TRUE(Shows(g));
    ExpectDrawnExactlyWhereShown(watched, draws);
  }
}

// A list whose items change on every frame is walked whole; each frame still draws what shows,
// whether the change breaks the column's order or moves the whole column.
TEST_F(ChildCullingTest, ItemsChangedOnEveryFrameDrawWhereTheyShow) {
  struct Case {
    const char* what;
    std::function<void(ChildCullingTest&, int frame)> change;
  };
  const Case cases[] = {
      {"a far item lifted into the view, another each frame",
       [](ChildCullingTest& t, int f) {
         if (f > 0) t.items[size_t(19 + f)]->rectTransform()->set_anchoredPosition({20, -1000});
         t.items[size_t(20 + f)]->rectTransform()->set_anchoredPosition({20, -15});
       }},
      {"the first item shorter each frame (the column moves up into the view)",
       [](ChildCullingTest& t, int f) { t.items[0]->rectTransform()->set_sizeDelta({40, 60 - 7 * float(f)}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    items.clear();
    SetUp();
    Frame(0, items);
    for (int f = 0; f < 8; ++f) {
      SCOPED_TRACE(f);
      c.change(*this, f);
      ExpectDrawnExactlyWhereShown(items, Frame(0, items));
    }
    ExpectDrawnExactlyWhereShown(items, Frame(0, items));  // at rest again
  }
}

// A text's bounds follow its overflow settings, which change without notice: it is visited on
// every frame and culled by its own bounds.
TEST_F(ChildCullingTest, TextIsVisitedWhateverItsOverflow) {
  RectTransform* label = Child(items[30]->gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 10});
  auto* text = label->gameObject()->AddComponent<CountingText>();
  text->text = "far below";
  Frame(0, items);
  EXPECT_EQ(text->draws, 0);  // kept in its rect, far below the view
  text->verticalOverflow = VerticalWrapMode::Overflow;
  Frame(0, items);
  EXPECT_EQ(text->draws, 1);
}

TEST_F(ChildCullingTest, NestedMaskCullsItsRowByBothClips) {
  // Item 1 (inside the view) masks a row of 20 chips 4 wide: the first ten fit its 40 width.
  GameObject* row = items[1]->gameObject();
  row->AddComponent<RectMask2D>();
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->childControlWidth = h->childControlHeight = false;
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  std::vector<CountingImage*> chips;
  for (int k = 0; k < 20; ++k) chips.push_back(Item(row, "Chip", k, {4, 10}));
  std::vector<int> draws = Frame(0, chips);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(draws[size_t(k)], k < 10 ? 1 : 0) << "chip " << k;
  // Scrolled so that the row is above the view: no chip draws.
  draws = Frame(60, chips);
  EXPECT_EQ(std::count(draws.begin(), draws.end(), 0), 20);
}

TEST_F(ChildCullingTest, ReLaidOutItemsDrawWhereTheLayoutNowPutsThem) {
  struct Step {
    const char* what;
    std::function<void(ChildCullingTest&)> change;
    int shown;
  };
  const Step steps[] = {
      {"first item grown to 30 high", [](ChildCullingTest& t) { t.items[0]->rectTransform()->set_sizeDelta({40, 30}); }, 2},
      {"a new first item", [](ChildCullingTest& t) {
         CountingImage* g = t.Item(t.content->gameObject(), "New", 50, {40, 10});
         g->rectTransform()->SetAsFirstSibling();
         t.items.insert(t.items.begin(), g);
       }, 2},
      {"the two first items hidden", [](ChildCullingTest& t) {
         t.items[0]->gameObject()->SetActive(false);
         t.items[1]->gameObject()->SetActive(false);
       }, 4},
  };
  Frame(0, items);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(*this);
    for (int frame = 0; frame < 2; ++frame) {  // the frame of the change, and one with the list at rest
      std::vector<int> draws = Frame(0, items);
      ExpectDrawnExactlyWhereShown(items, draws);
      EXPECT_EQ(std::count(draws.begin(), draws.end(), 1), s.shown);
    }
  }
}

TEST_F(ChildCullingTest, TapsHitTheItemShownAndNothingOutsideTheView) {
  Frame(95, items);
  EXPECT_EQ(UIRaycaster::Raycast({64, 48}).graphic, items[11]);
  EXPECT_EQ(UIRaycaster::Raycast({64, 70}).graphic, nullptr);  // above the view, over a hidden item
}

}  // namespace
}  // namespace kiln
