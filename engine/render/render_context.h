// What a renderer gets when a camera draws it: the rasterizer over the camera's target, the
// world-to-target-pixel matrix and the camera.
#pragma once

#include "engine/core/math.h"
#include "engine/render/rasterizer.h"

namespace kiln {

class Camera;

struct RenderContext {
  Rasterizer* raster = nullptr;
  Camera* camera = nullptr;
  Texture* target = nullptr;
  Matrix4x4 worldToPixel;  // world point -> target pixel (x, y), camera depth in z
  float pixelsPerUnit = 1;  // target pixels per world unit (vertical)
};

// The 2D affine part of a matrix applied to a local point (z taken as given).
inline Vector2 ProjectXY(const Matrix4x4& m, float x, float y, float z = 0) {
  return {m.m[0][0] * x + m.m[1][0] * y + m.m[2][0] * z + m.m[3][0],
          m.m[0][1] * x + m.m[1][1] * y + m.m[2][1] * z + m.m[3][1]};
}

}  // namespace kiln
