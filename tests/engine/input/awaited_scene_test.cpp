// A script tells which scene anchor it waits for, so that a player can tell a block whose
// scene never comes.
#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"

namespace kiln {
namespace {

TEST(ScriptedInputAnchors, TheAwaitedSceneIsTheNextAnchorNotYetReached) {
  ScriptedInput s;
  std::string active = "garden";
  ScriptedInput::activeSceneName() = [&] { return active; };
  ASSERT_TRUE(s.LoadText(R"([{"t": 0, "type": "key", "key": "Space"}, {"type": "scene", "name": "pond"},
                             {"t": 0, "type": "key", "key": "Space"}])"));
  EXPECT_EQ(s.waitingForScene(), "");
  s.Poll(0, 0);
  EXPECT_EQ(s.waitingForScene(), "pond") << "the first event played; the anchor waits";
  s.Poll(1, 60);
  EXPECT_EQ(s.waitingForScene(), "pond");
  active = "pond";
  s.Poll(2, 120);
  EXPECT_EQ(s.waitingForScene(), "");
  EXPECT_TRUE(s.finished());
  ScriptedInput::activeSceneName() = nullptr;
}

}  // namespace
}  // namespace kiln
