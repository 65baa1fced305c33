#include "engine/platform/screen.h"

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
  state.width = width > 0 ? width : 1;
  state.height = height > 0 ? height : 1;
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
