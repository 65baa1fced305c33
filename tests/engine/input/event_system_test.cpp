/*
 * Runs the event system through whole player loop frames and compares the handler calls with an
 * expected list. A test builds sprites or bare colliders and plays a JSON script; the loop turns
 * it into input, the event system looks for the object under the pointer, and handler components
 * append "Name.Event" to one list shared through Events(). Frame numbers in scripts follow the
 * loop's count, which runs on between two Play calls in a test, so a second script starts at a
 * later frame. Tests that play twice clear the list in between when they want to see the second
 * part alone.
 */
#include "engine/input/event_system.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace kiln {
namespace {

// One list serves all handlers and tests here, and it outlives the test, which is why SetUp clears
// it.
std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

// Rounds to whole pixels, so that small float errors in a position or delta do not break the text
// comparison: 529.9999 gives 530.
std::string Px(Vector2 p) {
  std::ostringstream s;
  s << "(" << std::lround(p.x) << "," << std::lround(p.y) << ")";
  return s.str();
}

// Logs every pointer event as "Name.Event" (drags with their position and delta).
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IMouseHandlers {
  KILN_COMPONENT(Recorder, Behaviour)
 public:
  // Hover and classic mouse messages are off unless a test asks for them, because the exact lists
  // of presses and drags would otherwise contain them too.
  bool logHover = false;
  bool logMouse = false;
  void Log(const std::string& what) { Events().push_back(gameObject()->name + "." + what); }
  void OnPointerDown(PointerEventData&) override { Log("Down"); }
  void OnPointerUp(PointerEventData&) override { Log("Up"); }
  void OnPointerClick(PointerEventData&) override { Log("Click"); }
  void OnPointerEnter(PointerEventData&) override { if (logHover) Log("Enter"); }
  void OnPointerExit(PointerEventData&) override { if (logHover) Log("Exit"); }
  void OnBeginDrag(PointerEventData& e) override { Log("BeginDrag" + Px(e.position)); }
  void OnDrag(PointerEventData& e) override { Log("Drag" + Px(e.position) + "d" + Px(e.delta)); }
  void OnEndDrag(PointerEventData& e) override { Log("EndDrag" + Px(e.position)); }
  void OnMouseDown() override { if (logMouse) Log("MouseDown"); }
  void OnMouseUp() override { if (logMouse) Log("MouseUp"); }
  void OnMouseUpAsButton() override { if (logMouse) Log("MouseUpAsButton"); }
  void OnMouseDrag() override { if (logMouse) Log("MouseDrag"); }
  void OnMouseEnter() override { if (logMouse) Log("MouseEnter"); }
  void OnMouseExit() override { if (logMouse) Log("MouseExit"); }
};
KILN_COMPONENT_IMPL(Recorder)

// Takes presses and clicks only (no drag handler, so moving never turns into a drag).
class Clicker : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  KILN_COMPONENT(Clicker, Behaviour)
 public:
  void Log(const std::string& what) { Events().push_back(gameObject()->name + "." + what); }
  void OnPointerDown(PointerEventData&) override { Log("Down"); }
  void OnPointerUp(PointerEventData&) override { Log("Up"); }
  void OnPointerClick(PointerEventData&) override { Log("Click"); }
};
KILN_COMPONENT_IMPL(Clicker)

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input, physics, screen and event state is static and carries over from test to test, so it
    // is reset before any object is created.
    PlayerLoop::ResetAll();
    Input::ResetForTests();
    EventSystem::ResetForTests();
    Physics2D::ResetForTests();
    Screen::ResetForTests();  // 1024 x 768
    // A fixed step makes time advance by the same amount in a frame however fast the machine is.
    Time::UseFixedStep(0.02);
    Events().clear();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position({0, 0, -10});
    // The size is half the visible height: 10 units share the 768 pixels of the screen, which
    // gives the 76.8.
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 76.8 pixels per unit
  }
  void TearDown() override {
    // The active script is held in a static, so it is let go here and cannot play on into the next
    // test.
    ScriptedInput::SetActive(nullptr);
    PlayerLoop::ResetAll();
    Input::ResetForTests();
    EventSystem::ResetForTests();
    Physics2D::ResetForTests();
  }
  // A 1 x 1 sprite object with a box collider and a recorder.
  static Recorder* Sprite(const std::string& name, Vector3 pos, int order = 0, const std::string& layer = "Default") {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sortingOrder = order;
    sr->sortingLayerName = layer;
    go->AddComponent<BoxCollider2D>();
    return go->AddComponent<Recorder>();
  }
  // Makes the script the active one in place of the last and runs the given number of frames. A
  // tap needs a frame more than its own number, since its up follows one frame after its down. If
  // loading fails, ASSERT_TRUE leaves this function but not the calling test, which then goes on
  // to its own checks.
  static void Play(const std::string& json, int frames) {
    auto script = std::make_shared<ScriptedInput>();
    ASSERT_TRUE(script->LoadText(json));
    ScriptedInput::SetActive(script);
    PlayerLoop::Frames(frames);
  }
};

TEST_F(EventSystemTest, ClickOnTwoOverlappingSpritesReachesOnlyTheTopOne) {
  Sprite("Under", {0, 0, 0}, 0);
  Sprite("Over", {0.3f, 0, 0}, 5);
  // Under covers x from -0.5 to 0.5 and Over from -0.2 to 0.8, so the point 0.1 lies in both and
  // the sorting order 5 against 0 decides.
  Play(R"([{"frame": 1, "type": "tap", "world": [0.1, 0.1]}])", 4);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Over.Down", "Over.Up", "Over.Click"}));
}

TEST_F(EventSystemTest, TopMostIsBySortingLayerThenOrderThenDepth) {
  // The layers are listed from back to front.
  SortingLayer::SetLayers({"Back", "Default", "Front"});
  struct Case {
    const char* what;
    int orderA, orderB;
    const char *layerA, *layerB;
    // The camera stands at z = -10, so an object at -1 is 9 units away and one at 1 is 11 units
    // away: the smaller z is nearer.
    float zA, zB;
    const char* expected;
  } cases[] = {
      {"layer wins over order", 9, 0, "Default", "Front", 0, 0, "B.Click"},
      {"order within a layer", 1, 2, "Default", "Default", 0, 0, "B.Click"},
      {"nearer the camera on a tie", 0, 0, "Default", "Default", -1, 1, "A.Click"},
      {"layer wins over depth", 0, 0, "Default", "Back", 1, -1, "A.Click"},
  };
  for (const Case& c : cases) {
    // A case needs a scene of its own, as A and B from the case before would lie under the same
    // point. The camera is rebuilt with them.
    PlayerLoop::ResetAll();
    Input::ResetForTests();
    EventSystem::ResetForTests();
    Events().clear();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->set_position({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    Sprite("A", {0, 0, c.zA}, c.orderA, c.layerA);
    Sprite("B", {0, 0, c.zB}, c.orderB, c.layerB);
    Play(R"([{"frame": 1, "type": "tap", "world": [0, 0]}])", 4);
    ASSERT_EQ(Events().size(), 3u) << c.what;
    // The tap logs down, up and click in that order, so index 2 is the click and names the winner.
    EXPECT_EQ(Events()[2], c.expected) << c.what;
  }
  // Neither SetUp nor TearDown touches the layers, so the list is put back here for the tests that
  // follow.
  SortingLayer::SetLayers({"Default"});
}

TEST_F(EventSystemTest, PressOnAAndReleaseOnBIsNoClick) {
  for (auto [name, x] : {std::pair{"A", -2.0f}, std::pair{"B", 2.0f}}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position({x, 0, 0});
    go->AddComponent<BoxCollider2D>();
    // Clicker has no drag handler. With a Recorder, the move from -2 to 2 would pass the drag
    // threshold and add drag events to the list.
    go->AddComponent<Clicker>();
  }
  Play(R"([
    {"frame": 1, "type": "down", "world": [-2, 0]},
    {"frame": 2, "type": "move", "world": [0, 0]},
    {"frame": 3, "type": "move", "world": [2, 0]},
    {"frame": 4, "type": "up", "world": [2, 0]}
  ])", 6);
  // The up goes to the pressed object wherever the release is; nobody gets a click.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Down", "A.Up"}));
  // Six frames have run by now, so the next script begins at frame 7.
  Events().clear();
  // A press and release on the same object after wandering off and back is a click.
  Play(R"([
    {"frame": 7, "type": "down", "world": [2, 0]},
    {"frame": 8, "type": "move", "world": [4, 3]},
    {"frame": 9, "type": "up", "world": [2.2, 0]}
  ])", 4);
  // The release at 2.2 is off B's centre but still over its collider. Where the pointer went in
  // between does not matter, only where the press and the release land.
  EXPECT_EQ(Events(), (std::vector<std::string>{"B.Down", "B.Up", "B.Click"}));
}

TEST_F(EventSystemTest, DragSequenceWithPositions) {
  Sprite("Tool", {0, 0, 0});
  // Screen centre is (512, 384); 76.8 px per unit.
  Play(R"([
    {"frame": 1, "type": "down", "x": 512, "y": 384},
    {"frame": 2, "type": "move", "x": 517, "y": 384},
    {"frame": 3, "type": "move", "x": 530, "y": 384},
    {"frame": 4, "type": "move", "x": 600, "y": 400},
    {"frame": 5, "type": "up", "x": 600, "y": 400}
  ])", 7);
  // The drag begins at 530, which is 18 px from the press at 512. The first delta is 13 and not
  // 18, because it is measured from the position one frame earlier, 517. The next is (600 - 530,
  // 400 - 384) = (70, 16). The tool reaches 38.4 px to either side of the centre, up to about 550,
  // so the release at 600 misses it.
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "Tool.Down",
                          // 5 px is under the 10 px threshold: no drag yet.
                          "Tool.BeginDrag(530,384)", "Tool.Drag(530,384)d(13,0)", "Tool.Drag(600,400)d(70,16)",
                          // Released off the tool: its up, no click, then the drag's end.
                          "Tool.Up", "Tool.EndDrag(600,400)"}));
}

TEST_F(EventSystemTest, DraggingAnotherObjectTakesThePressAway) {
  // The child takes presses; its parent takes the drag.
  GameObject* parent = GameObject::Create("Panel");
  // The collider is on the child, which has no drag handler, so the search for one goes up to this
  // parent.
  parent->AddComponent<Recorder>();
  GameObject* child = GameObject::Create("Knob");
  child->transform()->SetParent(parent->transform(), false);
  child->AddComponent<BoxCollider2D>();
  child->AddComponent<Clicker>();
  Play(R"([
    {"frame": 1, "type": "down", "x": 512, "y": 384},
    {"frame": 2, "type": "move", "x": 530, "y": 384},
    {"frame": 3, "type": "up", "x": 512, "y": 384}
  ])", 5);
  // Once the drag belongs to an object other than the pressed one, the press ends at once: Knob.Up
  // comes between BeginDrag and the first Drag. The real release brings Knob neither a second up
  // nor a click, although it happens where the press was.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Knob.Down", "Panel.BeginDrag(530,384)", "Knob.Up",
                                                "Panel.Drag(530,384)d(18,0)", "Panel.EndDrag(512,384)"}));
}

TEST_F(EventSystemTest, DragEndedOverTheDraggedObjectStillClicks) {
  Sprite("Tool", {0, 0, 0});
  Play(R"([
    {"frame": 1, "type": "down", "x": 512, "y": 384},
    {"frame": 2, "type": "move", "x": 540, "y": 384},
    {"frame": 3, "type": "up", "x": 512, "y": 384}
  ])", 5);
  // The start and the end of the list are fixed, while the events between them are left open apart
  // from the single click.
  ASSERT_GE(Events().size(), 4u);
  EXPECT_EQ(Events()[0], "Tool.Down");
  EXPECT_EQ(Events()[1], "Tool.BeginDrag(540,384)");
  EXPECT_EQ(Events().back(), "Tool.EndDrag(512,384)");
  // Handlers that must not click after a drag measure the drag themselves.
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Tool.Click"), 1);
}

TEST_F(EventSystemTest, UiButtonOverAColliderTakesTheClick) {
  Sprite("World", {0, 0, 0});
  GameObject* button = GameObject::Create("Button");
  button->AddComponent<Recorder>();
  // A stand-in UI raycaster: the button covers the screen's left half.
  EventSystem::SetUIRaycaster([button](Vector2 p, std::vector<RaycastResult>& out) {
    // The raycaster itself has to leave out a hidden button; this check is what lets the last tap
    // through to the world.
    if (p.x < 512 && button->activeInHierarchy()) {
      RaycastResult r;
      r.gameObject = button;
      out.push_back(r);
    }
  });
  // World covers about x 474 to 550, so both taps, at 500 and at 520, are over its collider. Only
  // the first is over the button.
  Play(R"([{"frame": 1, "type": "tap", "x": 500, "y": 384}])", 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Button.Down", "Button.Up", "Button.Click"}));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Events().clear();
  Play(R"([{"frame": 4, "type": "tap", "x": 520, "y": 384}])", 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"World.Down", "World.Up", "World.Click"}));
  // World was hit by this tap, yet the answer is false: a collider in the world does not count
  // here, a UI hit does.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  // With the button hidden, the world behind gets the click.
  button->SetActive(false);
  Events().clear();
  Play(R"([{"frame": 7, "type": "tap", "x": 500, "y": 384}])", 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"World.Down", "World.Up", "World.Click"}));
}

TEST_F(EventSystemTest, HandlersOnParentsAndDisabledHandlers) {
  GameObject* parent = GameObject::Create("Parent");
  auto* rec = parent->AddComponent<Recorder>();
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(parent->transform(), false);
  // The child has the collider but no handler, so its events go up to the Recorder on the parent.
  child->AddComponent<BoxCollider2D>();
  Play(R"([{"frame": 1, "type": "tap", "world": [0, 0]}])", 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Parent.Down", "Parent.Up", "Parent.Click"}));
  // The collider is still hit after this, but a disabled handler gets no calls.
  rec->set_enabled(false);
  Events().clear();
  Play(R"([{"frame": 4, "type": "tap", "world": [0, 0]}])", 3);
  EXPECT_TRUE(Events().empty());
}

TEST_F(EventSystemTest, HoverEnterAndExitWithTheMouse) {
  Sprite("A", {0, 0, 0})->logHover = true;
  Play(R"([
    {"frame": 1, "type": "move", "world": [3, 3]},
    {"frame": 2, "type": "move", "world": [0, 0]},
    {"frame": 3, "type": "move", "world": [0.1, 0]},
    {"frame": 4, "type": "move", "world": [3, 0]}
  ])", 6);
  // The move from 0 to 0.1 stays on A and gives no second Enter. No button is pressed in this
  // script, so hovering works from movement alone.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Enter", "A.Exit"}));
}

TEST_F(EventSystemTest, ClassicMouseMessages) {
  Recorder* a = Sprite("A", {-2, 0, 0});
  Recorder* b = Sprite("B", {2, 0, 0});
  a->logMouse = b->logMouse = true;
  EventSystem::SetEnabled(true);
  Play(R"([
    {"frame": 1, "type": "down", "world": [-2, 0]},
    {"frame": 3, "type": "move", "world": [2, 0]},
    {"frame": 4, "type": "up", "world": [2, 0]}
  ])", 6);
  // Counts single messages and does not compare the whole list, because the same Recorders also
  // log pointer and drag events. It reads Events() anew when called, so it still works after the
  // clear below.
  auto has = [](const std::string& e) { return std::count(Events().begin(), Events().end(), e); };
  EXPECT_EQ(has("A.MouseDown"), 1);
  // Frame 2 has no entry in the script, so the message comes for a held button even when the mouse
  // rests. The frames of the press and of the release add none.
  EXPECT_EQ(has("A.MouseDrag"), 2);  // frames 2 and 3
  EXPECT_EQ(has("A.MouseUp"), 1);    // released over B: still A's up
  // This message needs the release to be over the pressed object, as in the tap on B at the end.
  EXPECT_EQ(has("A.MouseUpAsButton"), 0);
  EXPECT_EQ(has("B.MouseUp"), 0);
  EXPECT_EQ(has("A.MouseEnter"), 1);
  EXPECT_EQ(has("A.MouseExit"), 1);
  EXPECT_EQ(has("B.MouseEnter"), 1);
  Events().clear();
  Play(R"([{"frame": 7, "type": "tap", "world": [2, 0]}])", 3);
  EXPECT_EQ(has("B.MouseDown"), 1);
  EXPECT_EQ(has("B.MouseUpAsButton"), 1);
}

TEST_F(EventSystemTest, FingersAreSeparatePointers) {
  Sprite("A", {-2, 0, 0});
  Sprite("B", {2, 0, 0});
  Play(R"([
    {"frame": 1, "type": "down", "finger": 0, "world": [-2, 0]},
    {"frame": 1, "type": "down", "finger": 1, "world": [2, 0]},
    {"frame": 2, "type": "up", "finger": 1, "world": [2, 0]},
    {"frame": 3, "type": "up", "finger": 0, "world": [-2, 0]}
  ])", 5);
  // Finger 1 lifts first and clicks B while finger 0 still holds A. Neither release disturbs the
  // press of the other finger.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.Down", "B.Down", "B.Up", "B.Click", "A.Up", "A.Click"}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(EventSystemTest, NoCameraOrDestroyedTargetsAreHarmless) {
  Recorder* a = Sprite("A", {0, 0, 0});
  Play(R"([{"frame": 1, "type": "down", "world": [0, 0]}])", 2);
  // The pointer is still pressed on A at this moment, so the release in the next script finds its
  // target gone and logs nothing.
  DestroyImmediate(a->gameObject());
  Play(R"([{"frame": 3, "type": "up", "world": [0, 0]}])", 2);
  EXPECT_EQ(Events(), std::vector<std::string>{"A.Down"});
  DestroyImmediate(GameObject::Find("Main Camera"));
  Sprite("B", {0, 0, 0});
  // The tap is given in pixels, as world coordinates need a camera to be turned into a screen
  // position. Without a camera B is not found, and the list still holds just the first press.
  Play(R"([{"frame": 5, "type": "tap", "x": 512, "y": 384}])", 3);
  EXPECT_EQ(Events(), std::vector<std::string>{"A.Down"});
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

TEST(InputStageTest, EventsQueuedByEarlierHooksCountInTheSameFrame) {
  PlayerLoop::ResetAll();
  Input::ResetForTests();
  bool sawDown = false;
  // The order -100 puts this hook ahead of the one in the same stage that takes in the queue, so
  // the key counts in this frame and not in the next.
  int producer = PlayerLoop::AddHook(PlayerLoop::Stage::Input, "test.producer",
                                     [] { Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyDown, KeyCode::Escape)); }, -100);
  int reader = PlayerLoop::AddHook(PlayerLoop::Stage::FixedStep, "test.reader",
                                   [&] { sawDown = sawDown || Input::GetKeyDown(KeyCode::Escape); });
  Time::UseFixedStep(0.02);
  PlayerLoop::Frame();
  EXPECT_TRUE(sawDown);
  // The down state lasts until the next frame begins, so it can still be read after the loop has
  // returned.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // The reader refers to the local sawDown, so the hooks must be gone before the function returns.
  PlayerLoop::RemoveHook(producer);
  PlayerLoop::RemoveHook(reader);
  PlayerLoop::ResetAll();
  Input::ResetForTests();
}

}  // namespace
}  // namespace kiln
