// "Sprites/HalfHidden": draws like "Sprites/Default" but only one half of the sprite: the
// material's float "_Left" 0 keeps the right half (texture coordinates right of the sprite's
// middle), 1 keeps the left half.
#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace {

void HalfHiddenSpan(const kiln::ShaderSpan& span) {
  const kiln::Texture* tex = span.mainTex;
  if (!tex || tex->width() <= 0 || span.count <= 0) return;
  const bool keepLeft = span.material && span.material->GetFloat("_Left") >= 0.5f;
  const float mid = 0.5f * float(span.texX0 + span.texX1) / float(tex->width());
  // The run's pixels on the kept side form one interval (u moves linearly along the run).
  int from = 0, to = span.count;
  if (std::fabs(span.du) < 1e-12f) {
    const bool left = span.u < mid;
    if (left != keepLeft) return;
  } else {
    const float k = (mid - span.u) / span.du;  // pixel index where u crosses the middle
    const bool leftFirst = span.du > 0;
    const int cross = int(std::ceil(std::clamp(k, -1.f, float(span.count) + 1)));
    if (leftFirst == keepLeft) to = std::clamp(cross, 0, span.count);
    else from = std::clamp(cross, 0, span.count);
  }
  if (to <= from) return;
  kiln::ShaderSpan part = span;
  part.dst += from;
  part.x += from;
  part.count = to - from;
  part.u += span.du * float(from);
  part.v += span.dv * float(from);
  if (span.colorVaries) {
    part.color = span.color + span.dcolor * float(from);
    part.tintReady = false;
  }
  kiln::SpritesDefaultSpan(part);
}

}  // namespace

KILN_REGISTER_SHADER("Sprites/HalfHidden", HalfHiddenSpan)
