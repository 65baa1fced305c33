/*
 * Switches the swatch between a plain tint and a separate magic object, which starts hidden.
 */
#include "templates/creative/common/color_indicator.h"

#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/data/field_io.h"

namespace Vellum {

void ColorIndicator::Awake() {
  // When the magic renderer sits on this same object, hiding it would switch off the indicator
  // itself.
  if (kiln::SpriteRenderer* m = magicColorRenderer.get(); m && m->gameObject() != gameObject())
    m->gameObject()->SetActive(false);
}

void ColorIndicator::SetIndicatorColor(kiln::Color color, bool magic) {
  kiln::SpriteRenderer* m = magicColorRenderer.get();
  if (magic) {
    if (m) m->gameObject()->SetActive(true);
    return;
  }
  if (m) m->gameObject()->SetActive(false);
  if (kiln::SpriteRenderer* c = colorRenderer.get()) c->color = color;
}

}  // namespace Vellum

KILN_REGISTER(Vellum::ColorIndicator)
