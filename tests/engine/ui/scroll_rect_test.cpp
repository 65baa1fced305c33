// ScrollRect: dragging, flinging with inertia, clamped / elastic / free ends, the wheel,
// normalized positions and the scroll bar, played through scripted pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/ui/button.h"
#include "ui_play_fixture.h"

namespace kiln {
namespace {

class ScrollRectTest : public test::UIPlayTest {
 protected:
  // 20 items of 18 + 2 spacing + 2 padding: the content is 402 high in an 80 high view.
  test::ScrollView List(ScrollRect::MovementType m) {
    Canvas* c = MakeCanvas();
    return MakeList(c->gameObject(), {0, 0}, {60, 80}, 20, 18, m);
  }
  // A drag from (64, y0) by `step` pixels a frame for `frames` frames, then the release.
  static std::string Drag(float y0, float step, int frames) {
    std::ostringstream s;
    s << "[{\"frame\": 1, \"type\": \"move\", \"x\": 64, \"y\": " << y0 << "},"
      << "{\"frame\": 2, \"type\": \"down\", \"x\": 64, \"y\": " << y0 << "}";
    for (int i = 1; i <= frames; ++i)
      s << ",{\"frame\": " << 2 + i << ", \"type\": \"move\", \"x\": 64, \"y\": " << y0 + step * i << "}";
    s << ",{\"frame\": " << 3 + frames << ", \"type\": \"up\", \"x\": 64, \"y\": " << y0 + step * frames << "}]";
    return s.str();
  }
};

TEST_F(ScrollRectTest, ContentSizedByItsLayoutStartsAtTheTop) {
  auto v = List(ScrollRect::MovementType::Clamped);
  PlayerLoop::Frames(1);
  EXPECT_FLOAT_EQ(v.content->rect().height, 402);
  EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 1);
  EXPECT_NEAR(v.bar->size(), 80.0f / 402, 1e-4);
  EXPECT_FLOAT_EQ(v.bar->value(), 1);
  // The items are stacked from the top, 2 apart, inside the padding.
  EXPECT_FLOAT_EQ(v.items[0]->rectTransform()->anchoredPosition().y, -2 - 9);
  EXPECT_FLOAT_EQ(v.items[3]->rectTransform()->anchoredPosition().y, -2 - 3 * 20 - 9);
  EXPECT_FLOAT_EQ(v.items[0]->rectTransform()->rect().width, 60 - 4);
}

// A fling towards either end of the list, for each kind of movement: where the content goes
// during the fling and where it comes to rest.
TEST_F(ScrollRectTest, FlingAndClampingAtBothEnds) {
  struct Case {
    const char* what;
    ScrollRect::MovementType movement;
    float startNormalized;  // vertical position before the drag
    float step;             // pointer pixels per frame (up shows the end of the list)
    bool passesEdge;        // the content goes past an end at some frame
    float restNormalized;   // where it rests after 3 s (NAN: beyond the ends)
  };
  const Case cases[] = {
      {"clamped, fling to the end", ScrollRect::MovementType::Clamped, 1, 20, false, 0},
      {"clamped, fling to the start from the end", ScrollRect::MovementType::Clamped, 0, -20, false, 1},
      {"clamped, drag past the start", ScrollRect::MovementType::Clamped, 1, -10, false, 1},
      {"elastic, fling to the end", ScrollRect::MovementType::Elastic, 1, 20, true, 0},
      {"elastic, fling to the start from the end", ScrollRect::MovementType::Elastic, 0, -20, true, 1},
      {"unrestricted, fling to the end", ScrollRect::MovementType::Unrestricted, 1, 20, true, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    auto v = List(c.movement);
    PlayerLoop::Frames(1);
    v.scroll->set_verticalNormalizedPosition(c.startNormalized);
    PlayerLoop::Frames(1);
    ASSERT_NEAR(v.scroll->verticalNormalizedPosition(), c.startNormalized, 1e-4);
    Play(Drag(40, c.step, 6), 0);
    float lo = 10, hi = -10;
    for (int f = 0; f < 180; ++f) {
      PlayerLoop::Frame();
      float n = v.scroll->verticalNormalizedPosition();
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
    bool passed = lo < -1e-3f || hi > 1 + 1e-3f;
    EXPECT_EQ(passed, c.passesEdge) << "range " << lo << " .. " << hi;
    float rest = v.scroll->verticalNormalizedPosition();
    if (std::isnan(c.restNormalized)) {
      EXPECT_TRUE(rest < -0.01f || rest > 1.01f) << rest;
    } else {
      EXPECT_NEAR(rest, c.restNormalized, 1e-3);
      EXPECT_EQ(v.scroll->velocity().y, 0);
    }
  }
}

TEST_F(ScrollRectTest, InertiaCarriesAFlingAndStopMovementEndsIt) {
  auto v = List(ScrollRect::MovementType::Clamped);
  Play(Drag(20, 6, 4), 7);  // released: the list still moves
  float speed = v.scroll->velocity().y;
  EXPECT_GT(speed, 100);
  float y0 = v.content->anchoredPosition().y;
  PlayerLoop::Frames(2);
  EXPECT_GT(v.content->anchoredPosition().y, y0);
  EXPECT_LT(v.scroll->velocity().y, speed);  // slowing down
  v.scroll->StopMovement();
  float y1 = v.content->anchoredPosition().y;
  PlayerLoop::Frames(5);
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, y1);

  // Without inertia the content stops where it is released.
  v.scroll->inertia = false;
  Play(Drag(20, 6, 4), 7);
  float y2 = v.content->anchoredPosition().y;
  PlayerLoop::Frames(5);
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, y2);
}

TEST_F(ScrollRectTest, PressOnTheMovingListStopsIt) {
  auto v = List(ScrollRect::MovementType::Clamped);
  Play(Drag(20, 6, 4), 8);
  ASSERT_GT(v.scroll->velocity().y, 0);
  Play(R"([{"frame": 1, "type": "down", "x": 64, "y": 50}])", 2);
  EXPECT_EQ(v.scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, SmallMovesBelowTheDragThresholdKeepTheClick) {
  auto v = List(ScrollRect::MovementType::Clamped);
  auto* button = v.items[1]->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  EventSystem::SetPixelDragThreshold(10);
  // Item 1 is 20..38 below the content's top: at y 48 + 40 - 29 = 59 on the screen.
  Play(R"([{"frame": 1, "type": "move", "x": 64, "y": 59}, {"frame": 2, "type": "down", "x": 64, "y": 59},
           {"frame": 3, "type": "move", "x": 64, "y": 63}, {"frame": 4, "type": "move", "x": 65, "y": 66},
           {"frame": 5, "type": "up", "x": 65, "y": 66}])", 7);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 1);
  // Past the threshold the list scrolls and the press is no click.
  Play(R"([{"frame": 1, "type": "down", "x": 64, "y": 59}, {"frame": 2, "type": "move", "x": 64, "y": 66},
           {"frame": 3, "type": "move", "x": 64, "y": 75}, {"frame": 4, "type": "move", "x": 64, "y": 85},
           {"frame": 5, "type": "up", "x": 64, "y": 85}])", 6);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(v.scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivityAndClamps) {
  auto v = List(ScrollRect::MovementType::Clamped);
  v.scroll->scrollSensitivity = 30;
  // Wheel down twice: 60 units further down the list.
  Play(R"([{"frame": 1, "type": "move", "x": 64, "y": 48}, {"frame": 2, "type": "scroll", "dy": -2}])", 3);
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, 60);
  // Wheel up past the start stops at the start.
  Play(R"([{"frame": 1, "type": "scroll", "dy": 5}])", 2);
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, 0);
  // Outside the list the wheel does nothing to it.
  Play(R"([{"frame": 1, "type": "move", "x": 5, "y": 5}, {"frame": 2, "type": "scroll", "dy": -2}])", 3);
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, NormalizedPositionsAndTheScrollbarFollowEachOther) {
  auto v = List(ScrollRect::MovementType::Clamped);
  std::vector<Vector2> changes;
  v.scroll->onValueChanged.AddListener([&](Vector2 p) { changes.push_back(p); });
  PlayerLoop::Frames(1);
  struct Case { float set, contentY; };
  for (Case c : {Case{0, 322}, Case{0.5f, 161}, Case{1, 0}, Case{0.25f, 241.5f}}) {
    v.scroll->set_verticalNormalizedPosition(c.set);
    EXPECT_NEAR(v.content->anchoredPosition().y, c.contentY, 1e-3) << c.set;
    PlayerLoop::Frames(1);
    EXPECT_NEAR(v.bar->value(), c.set, 1e-4);
  }
  EXPECT_EQ(changes.size(), 4u);
  // Moving the bar moves the list; out-of-range values are clamped.
  v.bar->set_value(0.75f);
  EXPECT_NEAR(v.content->anchoredPosition().y, 80.5f, 1e-3);
  v.bar->set_value(7);
  EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1, 1e-4);
  // Content no taller than the view reads 0 and does not move.
  for (size_t i = 3; i < v.items.size(); ++i) v.items[i]->gameObject()->SetActive(false);
  PlayerLoop::Frames(2);
  EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 0);
  EXPECT_FLOAT_EQ(v.content->anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(v.bar->size(), 1);
}

TEST_F(ScrollRectTest, DraggingTheScrollbarHandleScrollsTheList) {
  auto v = List(ScrollRect::MovementType::Clamped);
  PlayerLoop::Frames(1);
  // The bar runs x 90..98, y 8..88; its handle is at the top. Drag it half way down.
  float trackRun = 80 * (1 - v.bar->size());
  std::ostringstream s;
  s << R"([{"frame": 1, "type": "move", "x": 94, "y": 84}, {"frame": 2, "type": "down", "x": 94, "y": 84},
           {"frame": 3, "type": "move", "x": 94, "y": )" << 84 - trackRun / 2 << R"(},
           {"frame": 4, "type": "up", "x": 94, "y": )" << 84 - trackRun / 2 << "}]";
  Play(s.str(), 6);
  EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 0.5f, 0.02f);
  // A press on the track below the handle moves a page down.
  float before = v.bar->value();
  Play(R"([{"frame": 1, "type": "tap", "x": 94, "y": 10}])", 3);
  EXPECT_NEAR(v.bar->value(), before - v.bar->size(), 1e-3);
}

TEST_F(ScrollRectTest, AHorizontalRowScrollsSidewaysOnly) {
  // A 40 x 20 view holding a row of five 20 wide tiles (100 wide), the content anchored left.
  Canvas* c = MakeCanvas();
  RectTransform* view = Child(c->gameObject(), "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20});
  view->gameObject()->AddComponent<Image>();
  view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* row = Child(view->gameObject(), "Row", {0, 0}, {0, 1}, {0, 0}, {0, 0});
  row->set_pivot({0, 0.5f});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->childControlWidth = false;
  h->childForceExpandWidth = false;
  row->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) Child(row->gameObject(), "Tile", {0, 0}, {0, 0}, {0, 0}, {20, 20})->gameObject()->AddComponent<Image>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = row;
  scroll->vertical = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 10;
  PlayerLoop::Frames(1);
  EXPECT_FLOAT_EQ(row->rect().width, 100);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->set_horizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(row->anchoredPosition().x, -60);
  // The up-down wheel scrolls a sideways-only list (down: back towards its start); a drag
  // moves it sideways only.
  Play(R"([{"frame": 1, "type": "move", "x": 64, "y": 48}, {"frame": 2, "type": "scroll", "dy": -2}])", 3);
  EXPECT_FLOAT_EQ(row->anchoredPosition().x, -40);
  Play(R"([{"frame": 1, "type": "down", "x": 64, "y": 48}, {"frame": 2, "type": "move", "x": 52, "y": 60},
           {"frame": 3, "type": "move", "x": 40, "y": 70}, {"frame": 4, "type": "move", "x": 20, "y": 80},
           {"frame": 5, "type": "up", "x": 20, "y": 80}])", 30);
  EXPECT_FLOAT_EQ(row->anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(row->anchoredPosition().x, -60);  // moved left, stopped at the end
}

TEST_F(ScrollRectTest, RubberDeltaGrowsSlowerThanThePull) {
  EXPECT_FLOAT_EQ(ScrollRect::RubberDelta(0, 100), 0);
  float a = ScrollRect::RubberDelta(50, 100), b = ScrollRect::RubberDelta(100, 100);
  EXPECT_GT(a, 0);
  EXPECT_LT(a, 50);
  EXPECT_LT(b - a, a);
  EXPECT_FLOAT_EQ(ScrollRect::RubberDelta(-50, 100), -a);
  EXPECT_FLOAT_EQ(ScrollRect::RubberDelta(50, 0), 0);
}

}  // namespace
}  // namespace kiln
