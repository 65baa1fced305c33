// CutoutDetectionUI: moves a UI element (and the elements pinned to it) sideways out of the
// display cutouts. Each placement starts from the positions taken at initialisation, so it can
// run any number of times; it runs after `delayedDetection` seconds and again (now, after 1 s
// and after 2 s) whenever the scene's orientation watcher reports a change.
#pragma once

#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/platform/screen.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"

namespace Vellum {

class CutoutDetectionUI : public kiln::MonoBehaviour {
  KILN_COMPONENT(CutoutDetectionUI, kiln::MonoBehaviour)

 public:
  static constexpr float referenceY = 1536;  // the reference canvas height

  std::vector<kiln::Ref<kiln::RectTransform>> pinnedTransforms;
  kiln::Ref<kiln::RectTransform> rectTransform;
  std::vector<kiln::Rect> cutouts;
  kiln::Vector2 originalAnchoredPosition;
  std::vector<kiln::Vector2> pinnedTransformsPositions;
  bool initialized = false;
  float delayedDetection = 0;

  void Awake() override;
  void Init();
  void CarryFromNotch();
  void CarryFromNotchDelayed();
  static bool RectOverlaps(const kiln::Rect& rect, const kiln::Rect& cutout);
  // How far the span min..max (at height min.y) reaches into the cutout, 0 when it does not.
  static float OverlapWidth(kiln::Vector2 min, kiln::Vector2 max, const kiln::Rect& cutout);
  static kiln::Rect WorldRect(kiln::RectTransform* rect);
  static std::vector<kiln::Rect> ScreenCutouts();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("pinnedTransforms", &CutoutDetectionUI::pinnedTransforms)
        .add("delayedDetection", &CutoutDetectionUI::delayedDetection);
  }
};

}  // namespace Vellum
