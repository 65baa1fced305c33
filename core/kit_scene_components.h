#pragma once
// Two scene components of the kit that carry no behaviour: the marker of intro scenes, and the
// holder of a canvas's safe-area rectangle and screen orientation that designers set.
#include "engine/core/object_context.h"
#include "engine/platform/screen.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik {

class IntroSceneController : public kiln::MonoBehaviour {
  KILN_COMPONENT(IntroSceneController, kiln::MonoBehaviour)
};

class CanvasHelper : public kiln::MonoBehaviour {
  KILN_COMPONENT(CanvasHelper, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::RectTransform> safeAreaRect;
  kiln::Screen::ScreenOrientation orientation = kiln::Screen::ScreenOrientation::LandscapeLeft;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("safeAreaRect", &CanvasHelper::safeAreaRect).add("orientation", &CanvasHelper::orientation);
  }
};

}  // namespace Quorvik
