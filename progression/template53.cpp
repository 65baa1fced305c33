/*
 * Finds the PhotoGallery when the scene starts, has it load and then show its photos, and starts
 * its fade-out before the inherited home-button handling runs.
 */
#include "progression/template53.h"

#include "engine/anim/animator.h"
#include "engine/data/field_io.h"
#include "progression/photo_gallery.h"

namespace Quorvik {

void Template53::Start() {
  Base::Start();
  photoGallery = PhotoGallery::Find();
  if (PhotoGallery* g = photoGallery.get()) {
    g->LoadPhotos();
    g->ShowAllPhotos();
  }
}

void Template53::OnHomeButtonClick() {
  if (PhotoGallery* g = photoGallery.get())
    if (auto* a = g->GetComponent<kiln::Animator>()) a->Play(FADE_OUT_STATE);
  Base::OnHomeButtonClick();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template53)
