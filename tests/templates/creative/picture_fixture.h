// Small pictures for the colouring and painting tests, drawn in code: white areas with black
// outlines, an anti-aliased ring, and a sprite renderer showing one on its own object.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"

namespace TemplatesTest {

inline const kiln::Color32 kWhite{255, 255, 255, 255};
inline const kiln::Color32 kBlack{0, 0, 0, 255};

inline std::shared_ptr<kiln::Texture2D> Picture(int w, int h, kiln::Color32 fill = kWhite) {
  auto t = std::make_shared<kiln::Texture2D>(w, h);
  t->Fill(fill);
  return t;
}
// A vertical outline `thick` pixels wide starting at column x.
inline void VLine(kiln::Texture2D& t, int x, int thick, kiln::Color32 c = kBlack) {
  for (int y = 0; y < t.height(); ++y)
    for (int k = 0; k < thick; ++k) t.SetPixel32(x + k, y, c);
}
// A ring of radius r around (cx, cy): a dark core about 5 pixels wide (too wide for the fill to
// jump) with edges anti-aliased over one pixel.
inline void Ring(kiln::Texture2D& t, float cx, float cy, float r) {
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
      float ink = std::clamp(3.5f - d, 0.0f, 1.0f);  // 1 in the core, 0 outside
      uint8_t v = static_cast<uint8_t>(std::lround(255 * (1 - ink)));
      if (ink > 0) t.SetPixel32(x, y, {v, v, v, 255});
    }
}
inline kiln::SpriteRenderer* ShowPicture(const std::string& name, std::shared_ptr<kiln::Texture2D> t,
                                         float ppu = 100, kiln::Vector3 pos = {}) {
  kiln::GameObject* go = kiln::GameObject::Create(name);
  go->transform()->set_position(pos);
  auto* r = go->AddComponent<kiln::SpriteRenderer>();
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  r->sprite = kiln::Sprite::Create(std::move(t), kiln::Rect(0, 0, w, h), {0.5f, 0.5f}, ppu);
  return r;
}

}  // namespace TemplatesTest
