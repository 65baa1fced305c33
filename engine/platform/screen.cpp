#include "engine/platform/screen.h"

#include <algorithm>

#include <mutex>

namespace kiln {
namespace {

struct ScreenState {
  int width = 1024;
  int height = 768;
  float dpi = 96.0f;
  bool hasSafeArea = false;
  Screen::SafeRect safeArea;
  Screen::ScreenOrientation orientation = Screen::ScreenOrientation::LandscapeLeft;
};

std::mutex mutex;
ScreenState state;

}  // namespace

int Screen::width() { std::lock_guard l(mutex); return state.width; }
int Screen::height() { std::lock_guard l(mutex); return state.height; }
void Screen::SetSize(int width, int height) {
  std::lock_guard l(mutex);
  // The screen is rendered into one texture: it is never larger than a texture may be, so a
  // huge window gives a screen of the largest size (the same every frame), not a new target.
  state.width = std::clamp(width, 1, kMaxSize);
  state.height = std::clamp(height, 1, kMaxSize);
}
float Screen::dpi() { std::lock_guard l(mutex); return state.dpi; }
void Screen::SetDpi(float dpi) { std::lock_guard l(mutex); state.dpi = dpi; }

Screen::SafeRect Screen::safeArea() {
  std::lock_guard l(mutex);
  if (state.hasSafeArea) return state.safeArea;
  return SafeRect{0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}
void Screen::SetSafeArea(SafeRect area) {
  std::lock_guard l(mutex);
  state.safeArea = area;
  state.hasSafeArea = true;
}
void Screen::ClearSafeArea() { std::lock_guard l(mutex); state.hasSafeArea = false; }

Screen::ScreenOrientation Screen::orientation() { std::lock_guard l(mutex); return state.orientation; }
void Screen::SetOrientation(ScreenOrientation o) { std::lock_guard l(mutex); state.orientation = o; }
void Screen::ResetForTests() { std::lock_guard l(mutex); state = ScreenState{}; }

}  // namespace kiln
