// Window: the desktop window (SDL2) that shows the rendered frame. The player opens it, hands it
// every frame with Present, and calls PollEvents once a frame; the events come back through the
// callbacks. Raw SDL events are forwarded too, so the input module can read them.
#pragma once

#include <functional>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kiln {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens a resizable window; false (with a log line) when no display is available.
  bool Open(int width, int height, const std::string& title);
  bool isOpen() const { return window_ != nullptr; }
  void Close();

  // Shows the frame, scaled to the window. The frame's bottom row is drawn at the bottom.
  void Present(const Texture& frame);

  // Drains the SDL event queue; the callbacks run on this thread, in event order.
  void PollEvents();
  std::function<void()> onQuit;                      // the window was closed
  std::function<void(bool focused)> onFocus;         // focus lost or regained
  std::function<void(int width, int height)> onResize;
  std::function<void(const SDL_Event& event)> onEvent;  // every event, before the others

  int width() const { return width_; }
  int height() const { return height_; }
  // The SDL window id, to match events to this window.
  unsigned int id() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  int width_ = 0, height_ = 0;
  bool ownsVideo_ = false;
};

}  // namespace kiln
