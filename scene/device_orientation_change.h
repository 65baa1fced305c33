// DeviceOrientationChange: a watcher that polls the device orientation and the display cutouts
// every `CheckDelay` seconds of real time and raises OnOrientationChange (portrait and landscape
// turns only; face up, face down and unknown do not count) and OnCutoutsPositionChange (the first
// cutouts seen, and when the first cutout moves). Each watcher runs until it is destroyed;
// destroying one does not stop the others.
#pragma once

#include <vector>

#include "engine/platform/screen.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/callback.h"

namespace Vellum {

class DeviceOrientationChange : public kiln::MonoBehaviour {
  KILN_COMPONENT(DeviceOrientationChange, kiln::MonoBehaviour)

 public:
  Callback OnOrientationChange;
  Callback OnCutoutsPositionChange;
  float CheckDelay = 0.5f;
  kiln::Screen::DeviceOrientation orientation = kiln::Screen::DeviceOrientation::Unknown;
  std::vector<kiln::Screen::SafeRect> cutouts;
  bool cutoutsSeen = false;
  bool isAlive = true;  // this watcher's own flag

  void Awake() override;
  void OnDestroy() override;
  // One pass of the check; the routine runs it every CheckDelay seconds.
  void CheckOnce();
  // Portrait, portrait upside down, landscape left and right.
  static bool IsScreenOrientation(kiln::Screen::DeviceOrientation o);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("CheckDelay", &DeviceOrientationChange::CheckDelay);
  }

 private:
  kiln::Routine CheckForChange();
};

}  // namespace Vellum
