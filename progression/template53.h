// Template53: the photo-gallery scene; it shows the photos of every scene as cards.
#pragma once

#include "engine/core/ref.h"
#include "scene/template.h"

namespace Quorvik {

class PhotoGallery;

class Template53 : public Vellum::Template {
  KILN_COMPONENT(Template53, Vellum::Template)

 public:
  static constexpr const char* FADE_OUT_STATE = "photo_gallery_fade_out";
  kiln::Ref<PhotoGallery> photoGallery;

  void Start() override;
  void OnHomeButtonClick() override;
};

}  // namespace Quorvik
