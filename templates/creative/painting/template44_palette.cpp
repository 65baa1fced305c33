/*
 * Turns a tap on a picture into a brush colour. Awake shows the sprite through a readable copy of
 * its texture, because PickAt reads single pixels from it on the CPU. Start gathers the layers
 * once, so a layer created later is not given the picked colour.
 */
#include "templates/creative/painting/template44_palette.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/input/input.h"
#include "templates/creative/common/pixel_picker.h"
#include "templates/creative/common/readable_texture.h"
#include "templates/creative/painting/template44_layer.h"

namespace Vellum {

void Template44Palette::Awake() {
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  if (kiln::SpriteRenderer* r = spriteRenderer.get(); r && r->sprite && r->sprite->texture())
    ReadableTexture::ShowWhole(*r, ReadableTexture::MakeTextureReadable(r->sprite->texture().get()),
                               r->sprite->pixelsPerUnit());
}

void Template44Palette::Start() {
  colorIndicator.reset(kiln::FindObjectOfType<ColorIndicator>());
  layers.clear();
  for (Template44Layer* l : kiln::FindObjectsOfType<Template44Layer>()) layers.emplace_back(l);
}

void Template44Palette::Update() {
  if (kiln::Input::GetMouseButtonUp(0)) {
    kiln::Vector3 m = kiln::Input::mousePosition();
    PickAt({m.x, m.y});
  }
}

bool Template44Palette::PickAt(kiln::Vector2 screenPoint) {
  kiln::SpriteRenderer* r = spriteRenderer.get();
  Point p;
  if (!r || !PixelPicker::PixelAt(*r, screenPoint, p)) return false;
  kiln::Color c = r->sprite->texture()->GetPixel(p.x, p.y);
  // Transparent gaps and soft edges of the picture pick nothing, so the current colour stays.
  if (!(c.a > 0.9f)) return false;
  if (ColorIndicator* i = colorIndicator.get()) i->SetIndicatorColor(c, false);
  for (auto& ref : layers)
    if (Template44Layer* l = ref.get()) {
      l->isMagic = false;
      // The sampled alpha is dropped: a pixel with alpha 0.95 on a layer whose brushOpacity is 0.5
      // gives a colour with alpha 0.5.
      l->SetColor(kiln::Color(c.r, c.g, c.b, l->brushOpacity));
    }
  return true;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template44Palette)
