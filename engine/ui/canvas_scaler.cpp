/*
 * Works out how many pixels one canvas unit covers, from the screen size, the screen's dpi or a
 * fixed factor, depending on the mode.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/platform/screen.h"

namespace kiln {

float CanvasScaler::ComputeScaleFactor(int w, int h) const {
  switch (uiScaleMode) {
    case ScaleMode::ScaleWithScreenSize: {
      // Keeps zero and negative sizes out of the divisions and logarithms below.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
      float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
          float m = Mathf::Clamp01(matchWidthOrHeight);
          // Blending logarithms lets opposite ratios cancel: sx 2 and sy 0.5 at m 0.5 give 1,
          // where a plain average gives 1.25.
          return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
      }
    }
    case ScaleMode::ConstantPhysicalSize:
      return Screen::dpi() / 96.0f;
    case ScaleMode::ConstantPixelSize:
    default:
      return scaleFactor > 0 ? scaleFactor : 1;
  }
}

}  // namespace kiln

KILN_REGISTER(kiln::CanvasScaler)
