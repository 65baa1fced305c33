/*
 * Builds a strip of equal images along one axis and scrolls it without end. Awake and Start
 * prepare it once: the spacing is converted, the object moves under a container, and copies are
 * added until the strip outgrows the screen. After that Update shifts the container as a whole,
 * and a single image changes its local position just when it wraps. Placing and wrapping both rely
 * on Pitch, so the two distances agree.
 */
#include "scene/moving_image.h"

#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"

namespace Vellum {

// Converts at 100 pixels per unit, so 50 becomes 0.5; StripPixels multiplies by 100 to get back.
// This has to happen once, before Start measures the strip.
void MovingImage::Awake() { spacing = spacing / 100; }

// Measures along the axis chosen by horizontal, so Start sets that flag before asking. Zero means
// there is no sprite to measure.
float MovingImage::SpriteSize() const {
  kiln::SpriteRenderer* r = images.empty() ? nullptr : images.front().get();
  if (!r || !r->sprite) return 0;
  kiln::Vector3 s = r->sprite->bounds().size();
  return horizontal ? s.x : s.y;
}

float MovingImage::SpritePpu() const {
  kiln::SpriteRenderer* r = images.empty() ? nullptr : images.front().get();
  return r && r->sprite ? r->sprite->pixelsPerUnit() : 100;
}

float MovingImage::StripPixels(int n) const { return spacing * 100 * n + SpriteSize() * SpritePpu() * n; }

float MovingImage::Pitch() const { return spacing + SpriteSize(); }

void MovingImage::Start() {
  kiln::Transform* self = transform();
  kiln::GameObject* c = kiln::GameObject::Create(gameObject()->name);
  kiln::Transform* ct = c->transform();
  ct->SetParent(self->parent(), false);
  ct->set_position(self->position());
  ct->set_localScale(self->localScale());
  ct->set_rotation(self->rotation());
  // The container has copied the pose by now, so the object can be reset to identity beneath it
  // without the image shifting.
  self->SetParent(ct, false);
  self->set_localPosition({0, 0, 0});
  self->set_localScale({1, 1, 1});
  self->set_localRotation(kiln::Quaternion::identity());
  cont.reset(c);

  images.clear();
  if (auto* r = GetComponent<kiln::SpriteRenderer>()) images.emplace_back(r);
  gameObject()->tag = TAG;

  // Angles 0 and 180 are horizontal with side 1 and -1; 90 and 270 are vertical with side -1 and
  // 1.
  if (angle % 180 != 0) {
    horizontal = false;
    side = angle == 90 ? -1 : 1;
  } else {
    horizontal = true;
    side = angle == 0 ? 1 : -1;
  }
  if (images.empty()) return;

  kiln::Vector3 p = ct->position();
  if (horizontal) p.x += offset * side;
  else p.y -= offset * side;
  ct->set_position(p);

  if (SpriteSize() <= 0) return;  // an empty sprite would never make the strip long
  const float screen = static_cast<float>(horizontal ? kiln::Screen::width() : kiln::Screen::height());
  // For a 200 pixel sprite, no spacing and a 1000 pixel screen, the horizontal target is (400 +
  // 1000) * 1.5 = 2100, reached with 11 images; the vertical one is 1400, reached with 7.
  const float target = horizontal ? (2 * StripPixels(1) + screen) * 1.5f : 2 * StripPixels(1) + screen;
  while (StripPixels(static_cast<int>(images.size())) < target) AddCloneImage();
}

void MovingImage::AddCloneImage() {
  kiln::SpriteRenderer* first = images.empty() ? nullptr : images.front().get();
  if (!first || !cont) return;
  kiln::GameObject* go = kiln::GameObject::Create(gameObject()->name + " copy");
  go->tag = TAG;
  go->layer = gameObject()->layer;
  auto* r = go->AddComponent<kiln::SpriteRenderer>();
  r->sprite = first->sprite;
  r->color = first->color;
  r->sortingLayerName = first->sortingLayerName;
  r->sortingOrder = first->sortingOrder;
  kiln::Transform* t = go->transform();
  t->SetParent(cont->transform(), false);
  t->set_localScale({1, 1, 1});
  t->set_localRotation(kiln::Quaternion::identity());
  // Each copy sits one pitch further along the strip, so the wrap below (the whole strip's
  // length) leaves no gap.
  const float n = static_cast<float>(images.size());
  // The count is read before the append, so the original holds place 0: with pitch 2.5 and side -1
  // the copies land at -2.5, -5 and so on.
  const float along = side * n * Pitch();
  t->set_localPosition(horizontal ? kiln::Vector3{along, 0, 0} : kiln::Vector3{0, along, 0});
  images.emplace_back(r);
}

void MovingImage::UpdateMovement() {
  if (!cont || images.empty()) return;
  const float d = kiln::Time::deltaTime() * speed / 10 * side;
  kiln::Transform* ct = cont->transform();
  kiln::Vector3 p = ct->position();
  if (horizontal) p.x += d;
  else p.y += d;
  ct->set_position(p);

  kiln::Camera* cam = kiln::Camera::main();
  // Without a main camera the strip still moves, but no image wraps.
  if (!cam) return;
  const float n = static_cast<float>(images.size());
  // With 11 images of pitch 2 the strip is 22 long, so an image at local 20 jumps to -2, one pitch
  // beyond the image at 0.
  const float strip = n * Pitch();  // in the container's units
  const float screen = static_cast<float>(horizontal ? kiln::Screen::width() : kiln::Screen::height());
  for (const kiln::Ref<kiln::SpriteRenderer>& ref : images) {
    kiln::SpriteRenderer* r = ref.get();
    if (!r || !r->sprite) continue;
    kiln::Transform* t = r->transform();
    kiln::Vector3 sp = cam->WorldToScreenPoint(t->position());
    const float at = horizontal ? sp.x : sp.y;
    kiln::Vector3 sz = r->sprite->bounds().size();
    // A 2 unit sprite at 100 pixels per unit gives a margin of 400, so on a 1000 pixel screen
    // images wrap past 1400 or below -400, well out of sight.
    const float margin = 2 * (horizontal ? sz.x : sz.y) * r->sprite->pixelsPerUnit();
    float jump = 0;
    if (side < 0 && at < -margin) jump = strip;
    else if (side > 0 && at > margin + screen) jump = -strip;
    if (jump == 0) continue;
    kiln::Vector3 lp = t->localPosition();
    if (horizontal) lp.x += jump;
    else lp.y += jump;
    t->set_localPosition(lp);
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::MovingImage)
