#include "engine/render/sprite.h"

#include <cmath>

#include "engine/platform/debug.h"

namespace kiln {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu) {
  auto s = std::make_shared<Sprite>();
  if (!texture) {
    Debug::LogWarning("Sprite.Create: no texture; using a placeholder");
    texture = Texture2D::Placeholder();
    rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  }
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  Rect cut = Rect::MinMaxRect(std::clamp(rect.x, 0.0f, tw), std::clamp(rect.y, 0.0f, th),
                              std::clamp(rect.xMax(), 0.0f, tw), std::clamp(rect.yMax(), 0.0f, th));
  if (!(cut == rect)) {
    Debug::LogWarning("Sprite.Create: rectangle outside the texture '" + texture->name + "'; cut to it");
    rect = cut;
  }
  if (!(ppu > 0.0f) || !std::isfinite(ppu)) {
    Debug::LogWarning("Sprite.Create: pixels per unit must be positive; using 100");
    ppu = 100.0f;
  }
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = ppu;
  s->name = s->texture_->name;
  return s;
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& path, float ppu) {
  auto tex = Texture2D::LoadFromFile(path);
  return Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), {0.5f, 0.5f}, ppu);
}

Bounds Sprite::bounds() const {
  Vector2 sz = size();
  Vector3 min{-pivot_.x * sz.x, -pivot_.y * sz.y, 0};
  Bounds b;
  b.SetMinMax(min, Vector3{min.x + sz.x, min.y + sz.y, 0});
  return b;
}

}  // namespace kiln
