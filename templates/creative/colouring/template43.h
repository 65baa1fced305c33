// Template43: the colouring-book scene template. The player picks a colour from the palette
// and taps areas of the colourable pictures; the next button pays every picture's reward and
// ends the scene. The photo button photographs the picture into the scene's gallery.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "scene/template.h"
#include "templates/creative/common/color_indicator.h"

namespace Vellum {

class Template43 : public Template {
  KILN_COMPONENT(Template43, Template)

 public:
  // The colour in use, shared by every colouring scene for the life of the process; transparent
  // black fills nothing.
  static inline kiln::Color fillColor = kiln::Color::clear();

  kiln::Ref<ColorIndicator> colorIndicator;
  kiln::Ref<kiln::GameObject> btnTakePhoto, btnBack, btnNext;

  void Awake() override;
  void Start() override;

  void TakePhoto();
  void CloseGallery();
  void DeletedLastPhoto() { CloseGallery(); }
  void OpenNextScene();
};

}  // namespace Vellum
