// UI tests that play frames: the UI scene of UITest (a 128 x 96 screen, canvas units are
// pixels) with the player loop, input and event system reset, a fixed 60 Hz clock, and a
// scroll view builder shared by the scroll, mask and golden tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_raycaster.h"
#include "ui_fixture.h"

namespace kiln::test {

struct ScrollView {
  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
  std::vector<Image*> items;
};

class UIPlayTest : public UITest {
 protected:
  void SetUp() override {
    PlayerLoop::ResetAll();
    UITest::SetUp();
    Input::ResetForTests();
    EventSystem::ResetForTests();
    UIRaycaster::Install();
    Time::UseFixedStep(1.0 / 60);
  }
  void TearDown() override {
    ScriptedInput::SetActive(nullptr);
    PlayerLoop::ResetAll();
    Input::ResetForTests();
    EventSystem::ResetForTests();
    UIRaycaster::Install();
    UITest::TearDown();
  }

  // Plays a script whose "frame" numbers count from now (frame 1 is the next frame).
  static void Play(const std::string& json, int frames) {
    auto j = nlohmann::ordered_json::parse(json);
    for (auto& e : j)
      if (e.contains("frame")) e["frame"] = e["frame"].get<int>() + Time::frameCount();
    auto script = std::make_shared<ScriptedInput>();
    ASSERT_TRUE(script->Load(j));
    ScriptedInput::SetActive(script);
    PlayerLoop::Frames(frames);
  }

  static Color ItemColor(int i) {
    static const Color colors[] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1}, {0.9f, 0.8f, 0.2f, 1}};
    return colors[i % 4];
  }

  // A vertical list: a viewport of `view` size centred at `pos` with a rect mask, holding a
  // content column of `count` items `itemHeight` high, 2 apart, laid out by a vertical layout
  // group and sized by a content size fitter; a vertical scroll bar on the right.
  ScrollView MakeList(GameObject* canvas, Vector2 pos, Vector2 view, int count, float itemHeight,
                      ScrollRect::MovementType movement = ScrollRect::MovementType::Clamped) {
    ScrollView v;
    RectTransform* root = Child(canvas, "Scroll View", {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {view.x + 8, view.y});
    root->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.25f, 1);
    v.scroll = root->gameObject()->AddComponent<ScrollRect>();
    v.scroll->horizontal = false;
    v.scroll->movementType = movement;
    v.viewport = Child(root->gameObject(), "Viewport", {0, 0}, {1, 1}, {-4, 0}, {-8, 0});
    v.viewport->gameObject()->AddComponent<Image>()->color = Color(0.95f, 0.95f, 0.9f, 1);
    v.viewport->gameObject()->AddComponent<RectMask2D>();
    v.content = Child(v.viewport->gameObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    v.content->set_pivot({0.5f, 1});
    auto* layout = v.content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 2;
    layout->padding = {2, 2, 2, 2};
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    v.content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < count; ++i) {
      RectTransform* it = Child(v.content->gameObject(), ("Item " + std::to_string(i)).c_str(), {0, 1}, {0, 1}, {0, 0},
                                {10, itemHeight});
      auto* img = it->gameObject()->AddComponent<Image>();
      img->color = ItemColor(i);
      v.items.push_back(img);
    }
    v.scroll->content = v.content;
    v.scroll->viewport = v.viewport;
    // The scroll bar: a track on the right edge with a handle.
    RectTransform* track = Child(root->gameObject(), "Scrollbar", {1, 0}, {1, 1}, {-4, 0}, {8, 0});
    track->gameObject()->AddComponent<Image>()->color = Color(0.35f, 0.35f, 0.4f, 1);
    RectTransform* area = Child(track->gameObject(), "Sliding Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* handle = Child(area->gameObject(), "Handle", {0, 0}, {1, 1}, {0, 0}, {-2, 0});
    handle->gameObject()->AddComponent<Image>()->color = Color(0.85f, 0.85f, 0.9f, 1);
    v.bar = track->gameObject()->AddComponent<Scrollbar>();
    v.bar->handleRect = handle;
    v.bar->direction = Scrollbar::Direction::BottomToTop;
    v.bar->targetGraphic = handle->gameObject()->GetComponent<Image>();
    v.scroll->verticalScrollbar = v.bar;
    Canvas::UpdateAllLayouts();
    return v;
  }
};

}  // namespace kiln::test
