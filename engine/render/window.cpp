/*
 * Shows rendered frames in an SDL2 window and passes SDL's events to callbacks. Open builds the
 * window, then its renderer, and undoes a partial result through Close when either step fails.
 * Present copies the frame into a streaming texture that is kept between calls and rebuilt when
 * the frame size changes. The cached width_ and height_ follow a resize only once PollEvents has
 * drained its event.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/platform/debug.h"

namespace kiln {

Window::~Window() { Close(); }

bool Window::Open(int width, int height, const std::string& title) {
  if (window_) return true;
  // Video is started only if it is not running yet. ownsVideo_ remembers who started it, so Close
  // leaves alone a subsystem that was already up.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Debug::LogError(std::string("Window: no video (") + SDL_GetError() + ")");
      return false;
    }
    ownsVideo_ = true;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window_) {
    // The message is built before Close, whose SDL calls could replace the error text.
    Debug::LogError(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Debug::LogError(std::string("Window: no renderer (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  SDL_GetWindowSize(window_, &width_, &height_);
  return true;
}

void Window::Close() {
  // The texture belongs to the renderer and the renderer to the window, so they are destroyed in
  // that order. Nulling the pointers lets the destructor call Close again without effect.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureW_ = textureH_ = 0;
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
}

unsigned int Window::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void Window::Present(const Texture& frame) {
  if (!renderer_ || frame.width() <= 0 || frame.height() <= 0) return;
  if (!texture_ || textureW_ != frame.width() || textureH_ != frame.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    // ABGR8888 is R, G, B, A in memory on little-endian machines: our Color32 layout.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                 frame.height());
    if (!texture_) {
      Debug::LogError(std::string("Window: cannot create the frame texture (") + SDL_GetError() + ")");
      return;
    }
    textureW_ = frame.width();
    textureH_ = frame.height();
  }
  void* dst = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &dst, &pitch) == 0) {
    // SDL's rows run from the top; ours from the bottom.
    const size_t rowBytes = static_cast<size_t>(frame.width()) * 4;
    // Texture row y takes frame row height - 1 - y: with 3 rows, 0 reads 2 and 2 reads 0. Rows are
    // copied singly because pitch, counted in bytes, can exceed rowBytes.
    for (int y = 0; y < frame.height(); ++y)
      std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * pitch,
                  frame.pixels() + static_cast<size_t>(frame.height() - 1 - y) * frame.width(), rowBytes);
    SDL_UnlockTexture(texture_);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void Window::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (onEvent) onEvent(e);
    // onEvent may have closed the window, hence the window_ test below. Window events that carry
    // another window's id are ignored.
    if (e.type == SDL_QUIT) {
      if (onQuit) onQuit();
    } else if (e.type == SDL_WINDOWEVENT && window_ && e.window.windowID == SDL_GetWindowID(window_)) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (onFocus) onFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (onFocus) onFocus(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          width_ = e.window.data1;
          height_ = e.window.data2;
          if (onResize) onResize(width_, height_);
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace kiln
