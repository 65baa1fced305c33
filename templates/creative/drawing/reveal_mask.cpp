/*
 * Keeps a copy of a picture, one mask byte per pixel and a texture holding the picture's colour
 * where the mask is 1 and transparent black where it is 0. Start comes first, since it sizes all
 * three. Stamp then changes mask and texture together, one run per row, while Fill resets the mask
 * and has Compose rebuild the texture from it. ShowOverReference puts the texture on a layer in
 * place of the reference object.
 */
#include "templates/creative/drawing/reveal_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "templates/creative/common/readable_texture.h"

namespace Vellum {

void RevealMask::Start(const kiln::Texture2D& picture, bool shownAtStart) {
  width_ = picture.width();
  height_ = picture.height();
  picture_.assign(picture.pixels(), picture.pixels() + static_cast<size_t>(width_) * height_);
  mask_.assign(picture_.size(), shownAtStart ? 1 : 0);
  // Each Start makes a new texture, so a holder of the earlier pointer stops seeing stamps.
  shown_ = std::make_shared<kiln::Texture2D>(width_, height_);
  shown_->name = picture.name;
  Compose(0, 0, width_ - 1, height_ - 1);
}

void RevealMask::Fill(bool in) {
  std::fill(mask_.begin(), mask_.end(), in ? 1 : 0);
  Compose(0, 0, width_ - 1, height_ - 1);
}

bool RevealMask::Stamp(kiln::Vector2 a, kiln::Vector2 b, float radius, bool in) {
  // Written as !(radius > 0) so that NaN fails too; the sum exposes a non-finite input before the
  // casts to int, which would be undefined for it.
  if (width_ <= 0 || height_ <= 0 || !(radius > 0) || !std::isfinite(a.x + a.y + b.x + b.y + radius)) return false;
  // The capsule's bounding box, clipped to the picture: x from 2 to 10 with radius 3 spans -1 to
  // 13, which becomes 0 to 11 in a picture 12 wide.
  int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - radius)));
  int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - radius)));
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + radius)));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius)));
  if (x0 > x1 || y0 > y1) return false;
  const kiln::Vector2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const float r2 = radius * radius;
  const uint8_t value = in ? 1 : 0;
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    const float py = y + 0.5f;
    auto inside = [&](int x) {
      float px = x + 0.5f;
      // t is the nearest point on the segment. From (0,0) to (10,0), pixel (12,0) has t 1.25,
      // clamped to 1, and is measured from the end. A zero-length segment keeps t at 0 and gives a
      // disc.
      float t = len2 > 0 ? std::clamp(((px - a.x) * ab.x + (py - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
      float dx = px - (a.x + ab.x * t), dy = py - (a.y + ab.y * t);
      return dx * dx + dy * dy <= r2;
    };
    // The capsule is convex: each row meets it in one run, found from both ends.
    int xl = x0;
    while (xl <= x1 && !inside(xl)) ++xl;
    if (xl > x1) continue;
    int xr = x1;
    while (xr > xl && !inside(xr)) --xr;
    uint8_t* row = &mask_[static_cast<size_t>(y) * width_];
    uint8_t* first = row + xl;
    uint8_t* last = row + xr + 1;
    // A run already at the wanted value is skipped, so a repeated stamp reports no change and
    // avoids Apply.
    if (std::find_if(first, last, [value](uint8_t m) { return m != value; }) == last) continue;
    std::fill(first, last, value);
    kiln::Color32* out = shown_->pixels() + static_cast<size_t>(y) * width_;
    // Colours come from picture_, because rubbing out has zeroed them in the texture.
    if (in) std::copy(picture_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + xl,
                      picture_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + xr + 1, out + xl);
    else std::fill(out + xl, out + xr + 1, kiln::Color32{0, 0, 0, 0});
    changed = true;
  }
  if (changed) shown_->Apply();
  return changed;
}

void RevealMask::Compose(int x0, int y0, int x1, int y1) {
  // Before Start there is no texture to write.
  if (!shown_) return;
  kiln::Color32* out = shown_->pixels();
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      size_t i = static_cast<size_t>(y) * width_ + x;
      out[i] = mask_[i] ? picture_[i] : kiln::Color32{0, 0, 0, 0};
    }
  shown_->Apply();
}

kiln::SpriteRenderer* ShowOverReference(kiln::GameObject& layer, kiln::GameObject& reference,
                                        const kiln::SpriteRenderer& referenceRenderer, const RevealMask& mask,
                                        float pixelsPerUnit) {
  kiln::Transform* t = layer.transform();
  kiln::Transform* ref = reference.transform();
  t->set_localPosition(ref->localPosition());
  t->set_localRotation(ref->localRotation());
  kiln::Vector3 s = ref->localScale();
  // Only the x mirror is dropped; y keeps its sign.
  t->set_localScale({std::fabs(s.x), s.y, 1});
  auto* shown = layer.GetComponent<kiln::SpriteRenderer>();
  if (!shown) shown = layer.AddComponent<kiln::SpriteRenderer>();
  shown->set_sortingLayerID(referenceRenderer.sortingLayerID());
  shown->sortingOrder = referenceRenderer.sortingOrder;
  ReadableTexture::ShowWhole(*shown, mask.shown(), pixelsPerUnit);
  reference.SetActive(false);
  return shown;
}

}  // namespace Vellum
