/*
 * Keeps the screen's size, density, safe area, orientations and cutouts in one process-wide record
 * that setters change and getters copy from. One mutex is held for the length of each call, so a
 * width read and then a height read can straddle a SetSize. The two parsers only turn text into a
 * value and leave the record alone; storing the result takes a separate setter call.
 */
#include "engine/platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
  Screen::DeviceOrientation device = Screen::DeviceOrientation::LandscapeLeft;
  std::vector<Screen::SafeRect> cutouts;
};

std::mutex mutex;
ScreenState state;

}  // namespace

int Screen::width() { std::lock_guard l(mutex); return state.width; }
int Screen::height() { std::lock_guard l(mutex); return state.height; }
// Zero or a negative size is stored as 1, so neither side is ever empty.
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
  // With no area set the whole screen is safe, worked out on each call so that it follows SetSize.
  return SafeRect{0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}
// Stored as given, without clipping to the screen, and a later SetSize does not adjust it.
void Screen::SetSafeArea(SafeRect area) {
  std::lock_guard l(mutex);
  state.safeArea = area;
  state.hasSafeArea = true;
}
void Screen::ClearSafeArea() { std::lock_guard l(mutex); state.hasSafeArea = false; }

Screen::ScreenOrientation Screen::orientation() { std::lock_guard l(mutex); return state.orientation; }
void Screen::SetOrientation(ScreenOrientation o) { std::lock_guard l(mutex); state.orientation = o; }
Screen::DeviceOrientation Screen::deviceOrientation() { std::lock_guard l(mutex); return state.device; }
void Screen::SetDeviceOrientation(DeviceOrientation o) { std::lock_guard l(mutex); state.device = o; }

// Names must match exactly, case included; otherwise `out` keeps its value.
bool Screen::ParseDeviceOrientation(const std::string& text, DeviceOrientation& out) {
  static const std::pair<const char*, DeviceOrientation> names[] = {
      {"unknown", DeviceOrientation::Unknown},
      {"portrait", DeviceOrientation::Portrait},
      {"portrait_upside_down", DeviceOrientation::PortraitUpsideDown},
      {"landscape_left", DeviceOrientation::LandscapeLeft},
      {"landscape_right", DeviceOrientation::LandscapeRight},
      {"face_up", DeviceOrientation::FaceUp},
      {"face_down", DeviceOrientation::FaceDown},
  };
  for (const auto& [name, o] : names)
    if (text == name) {
      out = o;
      return true;
    }
  return false;
}

std::vector<Screen::SafeRect> Screen::cutouts() { std::lock_guard l(mutex); return state.cutouts; }
void Screen::SetCutouts(std::vector<SafeRect> rects) { std::lock_guard l(mutex); state.cutouts = std::move(rects); }

// Takes four numbers split by commas: "10,0,100,30" gives {10, 0, 100, 30}. `out` is written only
// on success.
bool Screen::ParseCutout(const std::string& text, SafeRect& out) {
  float v[4];
  const char* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    v[i] = std::strtof(p, &end);
    // When no number was read `end` stays at `p`; infinities, NaN and overflowing values are
    // refused too.
    if (end == p || !std::isfinite(v[i])) return false;
    p = end;
    if (i < 3) {
      if (*p != ',') return false;
      ++p;
    }
  }
  // Text after the fourth number fails, as does an empty or negative extent, while the first two
  // may be negative.
  if (*p != '\0' || v[2] <= 0 || v[3] <= 0) return false;
  out = SafeRect{v[0], v[1], v[2], v[3]};
  return true;
}

void Screen::ResetForTests() { std::lock_guard l(mutex); state = ScreenState{}; }

}  // namespace kiln
