/*
 * Lets the player choose the colour that the layers fill with. Awake shows a readable copy of the
 * palette picture, and a release reads one pixel of it into the static Template43::fillColor,
 * which later taps on a layer use.
 */
#include "templates/creative/colouring/template43_pallete.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "templates/creative/colouring/template43.h"
#include "templates/creative/common/pixel_picker.h"
#include "templates/creative/common/readable_texture.h"

namespace Vellum {

void Template43Pallete::Awake() {
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
  // The copy is shown whole and centred, which the pixel lookup in PickAt relies on.
  if (kiln::SpriteRenderer* r = spriteRenderer.get(); r && r->sprite && r->sprite->texture())
    ReadableTexture::ShowWhole(*r, ReadableTexture::MakeTextureReadable(r->sprite->texture().get()),
                               r->sprite->pixelsPerUnit());
  colorIndicator.reset(kiln::FindObjectOfType<ColorIndicator>());
}

void Template43Pallete::OnPointerUp(kiln::PointerEventData& e) { PickAt(e.position); }

bool Template43Pallete::PickAt(kiln::Vector2 screenPoint) {
  kiln::SpriteRenderer* r = spriteRenderer.get();
  Point p;
  if (!r || !PixelPicker::PixelAt(*r, screenPoint, p)) return false;
  kiln::Color32 c = r->sprite->texture()->GetPixel32(p.x, p.y);
  // A rejected pixel leaves both the colour in use and the indicator as they were.
  if (c.a != 255) return false;
  Template43::fillColor = c.ToColor();
  // The indicator may not have been found in Awake, so it is looked up again.
  if (!colorIndicator) colorIndicator.reset(kiln::FindObjectOfType<ColorIndicator>());
  if (ColorIndicator* ind = colorIndicator.get()) ind->SetIndicatorColor(Template43::fillColor, false);
  return true;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template43Pallete)
