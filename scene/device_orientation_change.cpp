/*
 * Awake starts a coroutine that compares the screen's state with the values last stored in the
 * component and raises a callback when they differ. OnDestroy clears the flag its loop tests.
 */
#include "scene/device_orientation_change.h"

#include "engine/data/field_io.h"

namespace Vellum {

bool DeviceOrientationChange::IsScreenOrientation(kiln::Screen::DeviceOrientation o) {
  using D = kiln::Screen::DeviceOrientation;
  return o == D::Portrait || o == D::PortraitUpsideDown || o == D::LandscapeLeft || o == D::LandscapeRight;
}

void DeviceOrientationChange::Awake() {
  isAlive = true;
  StartCoroutine(CheckForChange());
}

void DeviceOrientationChange::OnDestroy() { isAlive = false; }

void DeviceOrientationChange::CheckOnce() {
  std::vector<kiln::Screen::SafeRect> now = kiln::Screen::cutouts();
  if (!cutoutsSeen) {
    cutouts = now;
    cutoutsSeen = true;
    OnCutoutsPositionChange.Invoke();
  } else if (!cutouts.empty() && !now.empty()) {
    float dx = now[0].x - cutouts[0].x, dy = now[0].y - cutouts[0].y;
    // The distance is squared, so the threshold stands for a move of 0.00001; smaller moves leave
    // the stored cutouts as they were.
    if (dx * dx + dy * dy >= 1e-10f) {
      cutouts = now;
      OnCutoutsPositionChange.Invoke();
    }
  }
  kiln::Screen::DeviceOrientation o = kiln::Screen::deviceOrientation();
  if (IsScreenOrientation(o) && o != orientation) {
    orientation = o;
    OnOrientationChange.Invoke();
  }
}

kiln::Routine DeviceOrientationChange::CheckForChange() {
  // Storing the current orientation first keeps the first pass from reporting it as a turn.
  orientation = kiln::Screen::deviceOrientation();
  while (isAlive) {
    CheckOnce();
    co_await kiln::WaitForSecondsRealtime(CheckDelay);
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::DeviceOrientationChange)
