// CanvasScaler: sets its canvas's scale factor. ScaleWithScreenSize scales the reference
// resolution to the screen, matching width (0), height (1) or a blend in log space
// (matchWidthOrHeight), or with Expand / Shrink; ConstantPixelSize uses scaleFactor.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"

namespace kiln {

class CanvasScaler : public Behaviour {
  KILN_COMPONENT(CanvasScaler, Behaviour)

 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;
  float referencePixelsPerUnit = 100;

  // The scale factor for a screen of this size.
  float ComputeScaleFactor(int screenWidth, int screenHeight) const;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("uiScaleMode", &CanvasScaler::uiScaleMode)
        .add("referenceResolution", &CanvasScaler::referenceResolution)
        .add("screenMatchMode", &CanvasScaler::screenMatchMode)
        .add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .add("scaleFactor", &CanvasScaler::scaleFactor)
        .add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  }
};

}  // namespace kiln
