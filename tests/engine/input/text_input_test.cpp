// Typed text, compositions, key repeats and the wheel: from SDL events and scripts to the
// frame's input state, and scroll and selection events from the event system.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/screen.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_raycaster.h"

namespace kiln {
namespace {

// Follows typed text, compositions, key repeats and wheel steps from SDL events or a JSON script,
// through Input's queue, to the state that BeginFrame publishes for a frame. Events are queued
// first and become readable at the next BeginFrame, so the tests alternate the two. Input is
// static state shared by the tests, which is why the fixture resets it before and after each one.
// The last test runs outside the fixture: it sends a script through the player loop to handlers on
// UI panels, and resets the shared state itself.
class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::ResetForTests(); }
  void TearDown() override {
    ScriptedInput::SetActive(nullptr);
    Input::ResetForTests();
  }
};

TEST_F(TextInputTest, SdlTextEditingRepeatAndWheelEventsTranslate) {
  std::vector<RawInputEvent> out;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "h\xC3\xA9");
  SdlInput::Translate(e, 800, 600, 800, 600, out);
  // The kinds of SDL_Event share one union, so the event is made anew before it takes another
  // kind.
  e = SDL_Event{};
  e.type = SDL_TEXTEDITING;
  std::strcpy(e.edit.text, "ka");
  e.edit.start = 1;
  SdlInput::Translate(e, 800, 600, 800, 600, out);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_BACKSPACE;
  e.key.repeat = 1;
  SdlInput::Translate(e, 800, 600, 800, 600, out);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  // Flipped means SDL reports the opposite sign, so 2 is turned back into -2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SdlInput::Translate(e, 800, 600, 800, 600, out);
  e.wheel.which = SDL_TOUCH_MOUSEID;  // made from touches: dropped
  SdlInput::Translate(e, 800, 600, 800, 600, out);
  // Five calls, four entries: the last wheel event differs from the one before it only in its
  // source, so that alone drops it.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].type, RawInputType::Text);
  EXPECT_EQ(out[0].text, "h\xC3\xA9");
  EXPECT_EQ(out[1].type, RawInputType::Composition);
  EXPECT_EQ(out[1].text, "ka");
  EXPECT_EQ(out[1].cursor, 1);
  EXPECT_EQ(out[2].type, RawInputType::KeyRepeat);
  EXPECT_EQ(out[2].key, KeyCode::Backspace);
  EXPECT_EQ(out[3].type, RawInputType::Scroll);
  EXPECT_EQ(out[3].position.y, -2);
}

// A key that goes down and up in one frame has its release held over to the next, and whatever was
// queued behind it waits too. So the first frame gets "ab", Backspace, its repeat and "c"; the
// second gets the release, "d" and the wheel step.
TEST_F(TextInputTest, TypingAndEditingKeysKeepTheirOrderWithinAFrame) {
  Input::QueueEvent(RawInputEvent::TextInput("ab"));
  Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyDown, KeyCode::Backspace));
  Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyRepeat, KeyCode::Backspace));
  Input::QueueEvent(RawInputEvent::TextInput("c"));
  Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyUp, KeyCode::Backspace));
  Input::QueueEvent(RawInputEvent::TextInput("d"));  // after the deferred key up: next frame
  Input::QueueEvent(RawInputEvent::Scroll({0, 1}));
  Input::BeginFrame();
  const auto& ev = Input::textEvents();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].text, "ab");
  EXPECT_EQ(ev[1].key, KeyCode::Backspace);
  EXPECT_EQ(ev[2].key, KeyCode::Backspace);
  EXPECT_EQ(ev[3].text, "c");
  // The string joins typed text only; Backspace neither adds to it nor removes from it.
  EXPECT_EQ(Input::inputString(), "abc");
  EXPECT_EQ(Input::mouseScrollDelta().y, 0);
  Input::BeginFrame();
  EXPECT_EQ(Input::inputString(), "d");
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Backspace));
  EXPECT_EQ(Input::mouseScrollDelta().y, 1);
  Input::BeginFrame();
  EXPECT_TRUE(Input::textEvents().empty());
  EXPECT_EQ(Input::mouseScrollDelta().y, 0);
  // A repeat of a key that is not held is no edit.
  Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyRepeat, KeyCode::Delete));
  Input::BeginFrame();
  EXPECT_TRUE(Input::textEvents().empty());
}

TEST_F(TextInputTest, CompositionLastsUntilTextIsTypedAndTextInputSwitches) {
  EXPECT_FALSE(Input::textInputActive());
  Input::StartTextInput();  // headless: only the flag
  EXPECT_TRUE(Input::textInputActive());
  Input::QueueEvent(RawInputEvent::Composition("ni", 2));
  Input::BeginFrame();
  EXPECT_EQ(Input::compositionString(), "ni");
  EXPECT_EQ(Input::compositionCursor(), 2);
  Input::BeginFrame();
  EXPECT_EQ(Input::compositionString(), "ni");  // kept across frames
  Input::QueueEvent(RawInputEvent::TextInput("\xE4\xBD\xA0"));
  Input::BeginFrame();
  EXPECT_EQ(Input::compositionString(), "");
  Input::QueueEvent(RawInputEvent::Composition("x", 1));
  Input::BeginFrame();
  // Checked with no BeginFrame in between: stopping drops the composition at once.
  Input::StopTextInput();
  EXPECT_FALSE(Input::textInputActive());
  EXPECT_EQ(Input::compositionString(), "");
}

TEST_F(TextInputTest, ScriptedTextKeysAndWheel) {
  ScriptedInput s;
  ASSERT_TRUE(s.LoadText(R"([
    {"frame": 1, "type": "text", "text": "hi"},
    {"frame": 1, "type": "key", "key": "Return"},
    {"frame": 2, "type": "compose", "text": "a", "cursor": 1},
    {"frame": 2, "type": "scroll", "dy": -3},
    {"frame": 3, "type": "text"},
    {"frame": 3, "type": "scroll"},
    {"frame": 3, "type": "key", "key": "Home"}
  ])"));
  EXPECT_EQ(s.size(), 5u);  // the text without text and the scroll without steps are skipped
  // Poll queues the script's entries for that frame, so it has to run before BeginFrame.
  s.Poll(0, 1);
  Input::BeginFrame();
  EXPECT_EQ(Input::inputString(), "hi");
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  s.Poll(0, 2);
  Input::BeginFrame();
  // The script names no release: a key entry stands for a press whose release shows one frame
  // later.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  EXPECT_EQ(Input::compositionString(), "a");
  EXPECT_EQ(Input::mouseScrollDelta().y, -3);
  s.Poll(0, 3);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Home));
  // True once the last entry is handed over, even though no frame has shown the release of Home
  // yet.
  EXPECT_TRUE(s.finished());
}

class Wheel : public Behaviour, public IScrollHandler, public ISelectHandler, public IDeselectHandler {
  KILN_COMPONENT(Wheel, Behaviour)
 public:
  std::vector<std::string> log;
  void OnScroll(PointerEventData& e) override { log.push_back("scroll " + std::to_string(int(e.scrollDelta.y))); }
  void OnSelect(PointerEventData&) override { log.push_back("select"); }
  void OnDeselect(PointerEventData&) override { log.push_back("deselect"); }
};
KILN_COMPONENT_IMPL(Wheel)

TEST(EventSystemScrollAndSelection, WheelGoesToWhatTheMouseIsOverAndPressesMoveTheSelection) {
  PlayerLoop::ResetAll();
  Input::ResetForTests();
  EventSystem::ResetForTests();
  UIRaycaster::Install();
  Screen::ResetForTests();  // 1024 x 768
  Time::UseFixedStep(0.02);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  // On the 1024 x 768 screen the canvas middle is (512, 384), so x = -200 puts the panel's middle
  // at 312 and x = 200 at 712. The Wheel sits on the panel, not on the inner image that covers its
  // middle, so events there must go up to the parent.
  auto panel = [&](const char* name, float x) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(canvas->transform(), false);
    rt->set_anchoredPosition({x, 0});
    rt->set_sizeDelta({200, 200});
    go->AddComponent<Image>();
    GameObject* inner = GameObject::Create("inner");
    auto* irt = inner->AddComponent<RectTransform>();
    irt->SetParent(rt, false);
    irt->set_sizeDelta({50, 50});
    inner->AddComponent<Image>();
    return go->AddComponent<Wheel>();
  };
  Wheel* left = panel("left", -200);
  Wheel* right = panel("right", 200);
  auto script = std::make_shared<ScriptedInput>();
  // The wheel over the left panel's inner image reaches the panel; a press on the right one
  // selects it; a press on nothing deselects it.
  ASSERT_TRUE(script->LoadText(R"([
    {"frame": 1, "type": "move", "x": 312, "y": 384}, {"frame": 2, "type": "scroll", "dy": 2},
    {"frame": 3, "type": "tap", "x": 712, "y": 384}, {"frame": 6, "type": "tap", "x": 300, "y": 384},
    {"frame": 9, "type": "tap", "x": 10, "y": 10}
  ])"));
  ScriptedInput::SetActive(script);
  PlayerLoop::Frames(12);
  // The tap at 712 selects the right panel, the one at 300 moves the selection to the left, and
  // the one at (10, 10) clears it.
  EXPECT_EQ(left->log, (std::vector<std::string>{"scroll 2", "select", "deselect"}));
  EXPECT_EQ(right->log, (std::vector<std::string>{"select", "deselect"}));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  EventSystem::SetSelectedGameObject(right->gameObject());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), right->gameObject());
  EXPECT_EQ(right->log.back(), "select");
  // No fixture cleans up here, so the script is let go and the static state reset by hand.
  ScriptedInput::SetActive(nullptr);
  PlayerLoop::ResetAll();
  Input::ResetForTests();
  EventSystem::ResetForTests();
  UIRaycaster::Install();
}

}  // namespace
}  // namespace kiln
