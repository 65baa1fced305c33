/*
 * Tests input state by queueing raw events, calling BeginFrame as a frame would, and reading
 * buttons, keys and touches. Scripts add a step in front: Poll gets a time and a frame number and
 * queues the entries that are due, so it has to run before BeginFrame for them to count in that
 * frame. The last test turns SDL events into raw events without using the queue. Input is static
 * and reset around the fixture's tests, while the scene and camera callbacks of ScriptedInput are
 * set back by the tests that use them.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"

namespace kiln {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::ResetForTests(); }
  void TearDown() override { Input::ResetForTests(); }
};

TEST_F(InputTest, MouseButtonIsDownHeldAndUpOnSeparateFrames) {
  Input::QueueEvent(RawInputEvent::MouseDown({10, 20}));
  Input::QueueEvent(RawInputEvent::MouseUp({12, 20}));  // same frame: reaches the next one
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Still 10 and not 12, because the up that waits for the next frame keeps its position with it.
  EXPECT_EQ(Input::mousePosition().x, 10);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition().x, 12);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(7));  // out of range reads false
}

TEST_F(InputTest, MouseCountsAsOneTouchWithPhases) {
  Input::QueueEvent(RawInputEvent::MouseDown({100, 100}));
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::QueueEvent(RawInputEvent::MouseMove({110, 95}));
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is taken from the position of the frame before: (110 - 100, 95 - 100).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
  Input::QueueEvent(RawInputEvent::MouseUp({110, 95}));
  Input::BeginFrame();
  // An ended touch is still listed for one frame, so that its last phase can be read; the next
  // BeginFrame removes it.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::HasFingerTouches());

  // With the switch off, a press still reaches the mouse button but makes no touch.
  Input::SetMouseCountsAsTouch(false);
  Input::QueueEvent(RawInputEvent::MouseDown({1, 1}));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, FingersDriveTouchesAndThePrimaryDrivesTheMouse) {
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerDown, 0, {5, 5}));
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerDown, 1, {50, 50}));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::HasFingerTouches());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The position is that of finger 0, although finger 1 was queued after it at 50.
  EXPECT_EQ(Input::mousePosition().x, 5);
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerUp, 1, {50, 50}));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0));  // the second finger does not release the mouse
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerCancel, 0, {5, 5}));
  Input::BeginFrame();
  // A cancelled finger has a phase of its own as a touch, but the mouse it drives sees an ordinary
  // up, so the button does not stay held.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFinger) {
  Input::SetMultiTouchEnabled(false);
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerDown, 0, {5, 5}));
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerDown, 1, {50, 50}));
  // All that the second finger sends is ignored, its later up included, so the first finger
  // neither moves nor ends: it stays one Stationary touch.
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerMove, 1, {60, 50}));
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Input::QueueEvent(RawInputEvent::Finger(RawInputType::PointerUp, 1, {60, 50}));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysDownHeldUp) {
  Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyDown, KeyCode::Escape));
  // Down and up of one key in the same batch are spread over two frames, as with the mouse button,
  // so a quick press is not lost.
  Input::QueueEvent(RawInputEvent::Key(RawInputType::KeyUp, KeyCode::Escape));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(KeyCodeTest, Names) {
  EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
  // Back is a second name for Escape; the SDL test below maps the Android back key to the same
  // code.
  EXPECT_EQ(KeyCodeFromName("Back"), KeyCode::Escape);
  EXPECT_EQ(KeyCodeFromName("Space"), KeyCode::Space);
  EXPECT_EQ(KeyCodeFromName("a"), KeyCode::A);
  EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
  EXPECT_EQ(KeyCodeFromName("nope"), KeyCode::None);
  EXPECT_EQ(KeyCodeName(KeyCode::UpArrow), "UpArrow");
}

TEST_F(InputTest, ScriptedEventsFireByTimeAndFrameInOrder) {
  ScriptedInput script;
  ASSERT_TRUE(script.LoadText(R"([
    {"t": 0.1, "type": "down", "x": 10, "y": 20},
    {"t": 0.15, "type": "move", "x": 30, "y": 20},
    {"frame": 3, "type": "up", "x": 30, "y": 20},
    {"t": 0.3, "type": "bogus"},
    {"t": 0.3, "type": "key_down", "key": "Space"},
    {"t": 0.3, "type": "tap", "world": [1, 2]}
  ])"));
  // Entries are checked one by one: an unknown type costs that entry, not the whole script.
  EXPECT_EQ(script.size(), 5u);  // the bogus entry is skipped
  // Turns the tap's world point (1, 2) into the pixel (100, 200) expected at frame 6.
  ScriptedInput::worldToScreen() = [](Vector2 w) { return Vector2{w.x * 100, w.y * 100}; };
  int downs = 0, ups = 0;
  for (int frame = 1; frame <= 20; ++frame) {
    // A frame lasts 0.05 s, so the entry for 0.1 s is due at frame 2, the one for 0.15 s at frame
    // 3 and those for 0.3 s at frame 6.
    script.Poll(frame * 0.05, frame);
    Input::BeginFrame();
    downs += Input::GetMouseButtonDown(0);
    ups += Input::GetMouseButtonUp(0);
    if (frame == 2) {
      EXPECT_TRUE(Input::GetMouseButtonDown(0));
      EXPECT_EQ(Input::mousePosition().x, 10);
    }
    if (frame == 3) {
      // The move (0.15 s) and the frame-3 up arrive together, in list order.
      EXPECT_EQ(Input::mousePosition().x, 30);
      EXPECT_TRUE(Input::GetMouseButtonUp(0));
    }
    if (frame == 7) {
      EXPECT_TRUE(Input::GetMouseButtonUp(0));  // the tap's up, one frame after its down
    }
    if (frame == 6) {
      EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
      EXPECT_TRUE(Input::GetMouseButtonDown(0));
      EXPECT_EQ(Input::mousePosition().x, 100);
      EXPECT_EQ(Input::mousePosition().y, 200);
    }
  }
  EXPECT_TRUE(script.finished());
  // The downs are the press at frame 2 and the tap at frame 6; their ups come at frames 3 and 7.
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  ScriptedInput::worldToScreen() = nullptr;
}

TEST_F(InputTest, ScriptedBadInputIsRejectedWithoutCrash) {
  ScriptedInput script;
  EXPECT_FALSE(script.LoadText("{not json"));
  EXPECT_FALSE(script.LoadText(R"({"a": 1})"));
  // The list may also sit under an "events" key. Loading succeeds although no entry is usable: the
  // first has no position, the second is no object and the third has neither time nor frame.
  EXPECT_TRUE(script.LoadText(R"({"events": [{"t": 0, "type": "down"}, 5, {"type": "up", "x": 1, "y": 1}]})"));
  EXPECT_EQ(script.size(), 0u);
  EXPECT_FALSE(script.LoadFile("/nonexistent/script.json"));
}

TEST_F(InputTest, ScriptedEntriesOfTheWrongTypeOrRangeAreSkipped) {
  ScriptedInput script;
  // Each of these threw out of the reader or wrapped round before.
  ASSERT_TRUE(script.LoadText(R"([
    {"frame": 4294967297, "type": "tap", "x": 1, "y": 1},
    {"frame": 1e300, "type": "tap", "x": 1, "y": 1},
    {"t": 0, "type": 5, "x": 1, "y": 1},
    {"t": 0, "type": "key_down", "key": {"name": "Escape"}},
    {"t": 0, "type": "tap", "x": 1e300, "y": 1},
    {"t": 0, "type": "tap", "x": 1, "y": 1, "finger": "one"},
    {"t": 0, "type": "tap", "x": 2, "y": 2}
  ])"));
  EXPECT_EQ(script.size(), 3u) << "the far frame, the tap with a text finger (mouse) and the last tap";
  // Frame 1 is what 2^32 + 1 would become if it were cut to 32 bits. The entry stays first in line
  // and holds back the two taps behind it.
  script.Poll(0, 1);
  EXPECT_FALSE(script.finished()) << "frame 2^32 + 1 does not come at frame 1";
}

// Scene anchors: the entries after one count from the frame its scene became active, and a
// script can start at one scene's block.
TEST_F(InputTest, ScriptedSceneAnchorsStartTheirBlockOnTheSceneClock) {
  std::string scene = "loading";
  ScriptedInput::activeSceneName() = [&] { return scene; };
  ScriptedInput script;
  ASSERT_TRUE(script.LoadText(R"([
    {"t": 0.1, "type": "key", "key": "A"},
    {"type": "scene", "name": "pond"},
    {"t": 0.5, "type": "key", "key": "B"},
    {"type": "scene"},
    {"type": "scene", "name": "meadow"},
    {"frame": 2, "type": "key", "key": "C"}
  ])"));
  // A named anchor counts as an entry: two anchors and three keys.
  EXPECT_EQ(script.size(), 5u) << "the anchor without a name is skipped";
  std::vector<std::pair<int, KeyCode>> pressed;
  auto run = [&](int from, int to) {
    for (int frame = from; frame <= to; ++frame) {
      if (frame == 10) scene = "pond";
      if (frame == 40) scene = "meadow";
      script.Poll(frame * 0.05, frame);
      Input::BeginFrame();
      for (KeyCode k : {KeyCode::A, KeyCode::B, KeyCode::C})
        if (Input::GetKeyDown(k)) pressed.emplace_back(frame, k);
    }
  };
  run(1, 60);
  EXPECT_TRUE(script.finished());
  // A is due at 0.1 s, frame 2. The pond opens at frame 10, or 0.5 s, and B comes 0.5 s later, at
  // frame 20. The meadow opens at frame 40 and C follows two frames after it.
  EXPECT_EQ(pressed, (std::vector<std::pair<int, KeyCode>>{{2, KeyCode::A}, {20, KeyCode::B}, {42, KeyCode::C}}));

  pressed.clear();
  // The scene goes back as well, so that the pond opens at frame 10 again and B falls on frame 20
  // as before.
  scene = "loading";
  // An unknown scene name is refused, and the script can still be sent to another one afterwards.
  ASSERT_FALSE(script.SkipToScene("garden"));
  ASSERT_TRUE(script.SkipToScene("pond"));
  run(1, 30);
  EXPECT_EQ(pressed, (std::vector<std::pair<int, KeyCode>>{{20, KeyCode::B}})) << "the first block is not played";
  EXPECT_FALSE(script.finished()) << "the meadow anchor waits";
  // The callback refers to the local scene and is kept in a static, so it must be cleared before
  // the function ends.
  ScriptedInput::activeSceneName() = nullptr;
}

// A "while_active" block stops when its scene is left: the rest of it never reaches the next
// scene, whose block then plays on its own clock.
TEST_F(InputTest, AWhileActiveBlockIsDroppedWhenItsSceneIsLeft) {
  std::string scene = "memory";
  ScriptedInput::activeSceneName() = [&] { return scene; };
  ScriptedInput script;
  ASSERT_TRUE(script.LoadText(R"([
    {"type": "scene", "name": "memory", "while_active": true},
    {"frame": 1, "type": "key", "key": "A"},
    {"frame": 5, "type": "key", "key": "B"},
    {"frame": 6, "type": "key", "key": "B"},
    {"type": "scene", "name": "shapes"},
    {"frame": 1, "type": "key", "key": "C"}
  ])"));
  std::vector<std::pair<int, KeyCode>> pressed;
  for (int frame = 1; frame <= 20; ++frame) {
    // The memory scene is active from the first poll at frame 1, so A plays at 1 + 1 = 2 and the
    // two B entries would be due at frames 6 and 7. Leaving at frame 4 drops both, and C plays at
    // 4 + 1 = 5.
    if (frame == 4) scene = "shapes";
    script.Poll(frame * 0.05, frame);
    Input::BeginFrame();
    for (KeyCode k : {KeyCode::A, KeyCode::B, KeyCode::C})
      if (Input::GetKeyDown(k)) pressed.emplace_back(frame, k);
  }
  // Dropped entries count as done, so the script can still finish.
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(pressed, (std::vector<std::pair<int, KeyCode>>{{2, KeyCode::A}, {5, KeyCode::C}}));
  ScriptedInput::activeSceneName() = nullptr;
}

TEST_F(InputTest, SdlEventsFlipYAndScaleToTheScreen) {
  // Forgets the finger ids given out earlier, so that 0 is free for the finger below.
  SdlInput::ResetForTests();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 0;
  std::vector<RawInputEvent> out;
  SdlInput::Translate(e, 512, 384, 1024, 768, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, RawInputType::PointerDown);
  // The window is half as wide and high as the screen, so x is 100 * 2 = 200. SDL counts y from
  // the top and the engine from the bottom, so 0 becomes 768.
  EXPECT_EQ(out[0].position, Vector2(200, 768));
  // Mouse events synthesised from touches are dropped.
  e.button.which = SDL_TOUCH_MOUSEID;
  out.clear();
  SdlInput::Translate(e, 512, 384, 1024, 768, out);
  EXPECT_TRUE(out.empty());
  // Fingers get small ids, the lowest free one first.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 987654;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  SdlInput::Translate(f, 512, 384, 1024, 768, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].source, PointerSource::Touch);
  EXPECT_EQ(out[0].id, 0);
  // SDL gives finger positions as fractions of the window: 0.5 * 1024 = 512 and, flipped, (1 -
  // 0.25) * 768 = 576.
  EXPECT_EQ(out[0].position, Vector2(512, 576));
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_AC_BACK;
  out.clear();
  SdlInput::Translate(k, 512, 384, 1024, 768, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, KeyCode::Escape);
}

}  // namespace
}  // namespace kiln
