/*
 * Turns a pointer drag into the knob's position, its scale and the layer's brush width, which all
 * follow from one x clamped in the parent's space; Start only centres the knob and sends no width
 * to the layer.
 */
#include "templates/creative/painting/brush_size_slider.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/render/camera.h"
#include "templates/creative/painting/template44_layer.h"

namespace Vellum {

void BrushSizeSlider::Start() { transform()->set_localPosition({0, 0, 0}); }

void BrushSizeSlider::OnDrag(kiln::PointerEventData& e) {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return;
  SlideTo(cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}).x);
}

void BrushSizeSlider::SlideTo(float worldX) {
  if (transform()->eulerAngles().z != 0) return;
  kiln::Transform* parent = transform()->parent();
  kiln::Vector3 world{worldX, transform()->position().y, transform()->position().z};
  float x = parent ? parent->InverseTransformPoint(world).x : worldX;
  x = std::clamp(x, -2.0f, 2.0f);
  transform()->set_localPosition({x, 0, 0});
  // At the middle, x = 0, the scale is 5/3 and the width sent below is 20.
  float s = (x + 5) / 3;
  transform()->set_localScale({s, s, s});
  if (Template44Layer* l = layer.get()) l->SetBrushWidth((10 + 4 * x) * 2);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::BrushSizeSlider)
