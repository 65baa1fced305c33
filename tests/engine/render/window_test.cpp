/*
 * Opens a real SDL window, presents a frame smaller than the window, sends a quit event through
 * SDL's own queue and closes the window again.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/render_texture.h"
#include "engine/render/window.h"

namespace kiln {
namespace {

// Needs a display (run under Xvfb); skipped without one.
TEST(Window, OpensPresentsForwardsEventsAndCloses) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Window w;
  ASSERT_TRUE(w.Open(320, 240, "kiln window test"));
  EXPECT_TRUE(w.isOpen());
  EXPECT_EQ(w.width(), 320);
  RenderTexture frame(64, 48);
  frame.Clear(Color32{200, 40, 40, 255});
  w.Present(frame);
  int events = 0, quits = 0;
  w.onEvent = [&](const SDL_Event&) { ++events; };
  w.onQuit = [&] { ++quits; };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  w.PollEvents();
  // The quit reaches both callbacks. The window system may queue events of its own, so only a
  // lower bound holds here.
  EXPECT_GE(events, 1);
  EXPECT_EQ(quits, 1);
  w.Close();
  EXPECT_FALSE(w.isOpen());
  w.Close();  // twice is harmless
}

}  // namespace
}  // namespace kiln
