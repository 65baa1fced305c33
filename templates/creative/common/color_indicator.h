// ColorIndicator: the scene's colour swatch, tinted with the colour in use, or showing its magic
// look while the magic colour paints.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class ColorIndicator : public kiln::MonoBehaviour {
  KILN_COMPONENT(ColorIndicator, kiln::MonoBehaviour)

 public:
  kiln::Ref<kiln::SpriteRenderer> colorRenderer;
  kiln::Ref<kiln::SpriteRenderer> magicColorRenderer;

  void Awake() override;
  // magic: shows the magic look and leaves the tint; else hides it and tints colorRenderer.
  void SetIndicatorColor(kiln::Color color, bool magic);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("colorRenderer", &ColorIndicator::colorRenderer).add("magicColorRenderer", &ColorIndicator::magicColorRenderer);
  }
};

}  // namespace Vellum
