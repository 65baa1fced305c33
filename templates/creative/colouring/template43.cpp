#include "templates/creative/colouring/template43.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "scene/photo_gallery_service.h"
#include "scene/play_obj.h"
#include "templates/creative/colouring/template43_layer.h"

namespace Vellum {

namespace {
// Binds a button's click (its PlayObj's click handler) to a template method.
template <class F>
void OnClick(kiln::GameObject* button, F f) {
  if (!button) return;
  if (PlayObj* p = button->GetComponent<PlayObj>()) p->onClick.AddListener(std::move(f));
}

void SetShown(kiln::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

kiln::GameObject* GalleryObject() {
  kiln::Component* c = PhotoGalleryService::component();
  return c ? c->gameObject() : nullptr;
}
}  // namespace

void Template43::Awake() { Template::Awake(); }

void Template43::Start() {
  Template::Start();
  // Scene objects after the camera may not exist yet while it wakes: the buttons, the
  // indicator and the gallery (which registers itself when it wakes) are taken here.
  btnNext.reset(kiln::GameObject::Find("btn_next"));
  btnBack.reset(kiln::GameObject::Find("btn_back"));
  btnTakePhoto.reset(kiln::GameObject::Find("btn_take_photo"));
  kiln::Ref<Template43> self(this);
  OnClick(btnNext.get(), [self] { if (self) self->OpenNextScene(); });
  OnClick(btnBack.get(), [self] { if (self) self->CloseGallery(); });
  SetShown(btnBack.get(), false);
  OnClick(btnTakePhoto.get(), [self] { if (self) self->TakePhoto(); });
  colorIndicator.reset(kiln::FindObjectOfType<ColorIndicator>());
  if (PhotoGalleryService* g = PhotoGalleryService::instance()) {
    g->LoadPhotos();
    g->SetDeletedLastPhoto([self] { if (self) self->DeletedLastPhoto(); });
    SetShown(GalleryObject(), false);
  }
}

void Template43::TakePhoto() {
  if (ColorIndicator* i = colorIndicator.get()) i->gameObject()->SetActive(false);
  SetShown(GalleryObject(), true);
  SetShown(btnBack.get(), true);
  SetShown(btnTakePhoto.get(), false);
  PhotoGalleryService::TakePhotoOrSave();
  // Without a gallery there is nothing to close: the scene goes on as before.
  if (!PhotoGalleryService::instance()) CloseGallery();
}

void Template43::CloseGallery() {
  if (ColorIndicator* i = colorIndicator.get()) i->gameObject()->SetActive(true);
  SetShown(GalleryObject(), false);
  SetShown(btnBack.get(), false);
  SetShown(btnTakePhoto.get(), true);
}

void Template43::OpenNextScene() {
  if (state != STAT_ENABLED) return;
  for (Template43Layer* l : kiln::FindObjectsOfType<Template43Layer>()) l->CompleteLayer();
  CloseGallery();
  PlayEndAnimationsAndSounds();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template43)
