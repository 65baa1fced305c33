/*
 * Turns a screen point into a texture pixel by casting a camera ray onto the sprite's plane. It
 * takes the local origin as the middle of the texture, so the sprite should be pivoted at its
 * centre.
 */
#include "templates/creative/common/pixel_picker.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/plane.h"
#include "engine/render/camera.h"

namespace Vellum {

bool PixelPicker::PixelAt(const kiln::SpriteRenderer& renderer, kiln::Vector2 screenPoint, Point& pixel) {
  kiln::Camera* cam = kiln::Camera::main();
  const auto& sprite = renderer.sprite;
  if (!cam || !sprite || !sprite->texture()) return false;
  kiln::Vector3 vp = cam->ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0});
  if (!(vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1)) return false;
  kiln::Ray ray = cam->ViewportPointToRay(vp);
  const kiln::Transform* t = renderer.transform();
  kiln::Plane plane(t->forward(), t->position());
  float enter = 0;
  if (!plane.Raycast(ray, enter)) return false;
  kiln::Vector3 local = t->InverseTransformPoint(ray.GetPoint(enter));
  const kiln::Texture2D& tex = *sprite->texture();
  float ppu = sprite->pixelsPerUnit();
  // For a texture 100 pixels wide at 50 pixels per unit, local x 0.5 gives 50 + 25 = 75.
  float fx = tex.width() * 0.5f + local.x * ppu, fy = tex.height() * 0.5f + local.y * ppu;
  // Converting a NaN or a float beyond the int range is undefined, so such values are refused
  // first.
  if (!(fx > -1e9f && fx < 1e9f && fy > -1e9f && fy < 1e9f)) return false;
  // The integer part: -0.5 becomes 0 and counts as inside, as the picking rule says.
  int x = static_cast<int>(fx), y = static_cast<int>(fy);
  kiln::Rect r = sprite->textureRect();
  if (x < 0 || y < 0 || x < r.x || y < r.y) return false;
  if (x >= static_cast<int>(std::floor(r.xMax())) || y >= static_cast<int>(std::floor(r.yMax()))) return false;
  pixel = {x, y};
  return true;
}

}  // namespace Vellum
