// The event system with the real UI raycaster: a button on an overlay canvas over a sprite
// with a collider.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raycaster.h"

namespace kiln {
namespace {

class WorldClicks : public Behaviour, public IPointerClickHandler, public IMouseHandlers {
  KILN_COMPONENT(WorldClicks, Behaviour)
 public:
  int clicks = 0, mouseDowns = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnMouseDown() override { ++mouseDowns; }
};
KILN_COMPONENT_IMPL(WorldClicks)

TEST(UiEventTest, UiButtonOverAColliderTakesTheClick) {
  PlayerLoop::ResetAll();
  Input::ResetForTests();
  EventSystem::ResetForTests();
  UIRaycaster::Install();
  Physics2D::ResetForTests();
  Screen::ResetForTests();  // 1024 x 768
  Time::UseFixedStep(0.02);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->set_position({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;
  GameObject* sprite = GameObject::Create("Sprite");
  sprite->AddComponent<BoxCollider2D>()->set_size({4, 4});
  auto* world = sprite->AddComponent<WorldClicks>();

  // A 200 x 100 button in the middle of an overlay canvas.
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  GameObject* buttonObject = GameObject::Create("Button");
  auto* rt = buttonObject->AddComponent<RectTransform>();
  rt->SetParent(canvasObject->transform(), false);
  rt->set_anchorMin({0.5f, 0.5f});
  rt->set_anchorMax({0.5f, 0.5f});
  rt->set_sizeDelta({200, 100});
  buttonObject->AddComponent<Image>();
  auto* button = buttonObject->AddComponent<Button>();
  int buttonClicks = 0;
  button->onClick.AddListener([&] { ++buttonClicks; });
  Canvas::UpdateAllLayouts();

  auto script = std::make_shared<ScriptedInput>();
  // On the button (which covers the sprite there), then on the sprite beside the button.
  ASSERT_TRUE(script->LoadText(R"([
    {"frame": 1, "type": "tap", "x": 512, "y": 384},
    {"frame": 4, "type": "tap", "x": 512, "y": 500}
  ])"));
  ScriptedInput::SetActive(script);
  PlayerLoop::Frames(3);
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_EQ(world->clicks, 0);
  EXPECT_EQ(world->mouseDowns, 0);  // the UI blocks the mouse messages too
  PlayerLoop::Frames(3);
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_EQ(world->clicks, 1);
  EXPECT_EQ(world->mouseDowns, 1);

  ScriptedInput::SetActive(nullptr);
  PlayerLoop::ResetAll();
  Input::ResetForTests();
  EventSystem::ResetForTests();
  UIRaycaster::Install();
  Physics2D::ResetForTests();
}

}  // namespace
}  // namespace kiln
