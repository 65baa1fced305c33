/*
 * Wires up the brush-painting scene when it starts and then reacts to its buttons. Start collects
 * the layers, finds the buttons by object name, attaches their listeners and lifts the locks of
 * tools whose ids were stored as unlocked. From then on the listeners drive the work: photo and
 * back show and hide the gallery and swap places with each other, and clear passes on to the
 * layers. Buttons missing from the scene are skipped.
 */
#include "templates/creative/painting/template44.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/physics/box_collider2d.h"
#include "scene/movable_tool.h"
#include "scene/photo_gallery_service.h"
#include "scene/tool_lock.h"
#include "templates/creative/painting/brush_size_slider.h"
#include "templates/creative/painting/template44_layer.h"

namespace Vellum {

namespace {
template <class C>
void Ensure(kiln::GameObject* go) {
  if (go && !go->GetComponent<C>()) go->AddComponent<C>();
}
void SetShown(kiln::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
kiln::GameObject* GalleryObject() {
  kiln::Component* c = PhotoGalleryService::component();
  return c ? c->gameObject() : nullptr;
}
}  // namespace

void Template44::Start() {
  Template::Start();
  layers.clear();
  for (Template44Layer* l : kiln::FindObjectsOfType<Template44Layer>()) layers.emplace_back(l);
  // The listeners capture this Ref rather than the raw pointer and test it before they call in.
  kiln::Ref<Template44> self(this);

  btnTakePhoto.reset(kiln::GameObject::Find("btn_take_photo"));
  Ensure<kiln::CircleCollider2D>(btnTakePhoto.get());
  btnClear.reset(kiln::GameObject::Find("btn_clear"));
  btnBack.reset(kiln::GameObject::Find("btn_back"));
  if (kiln::GameObject* next = kiln::GameObject::Find("btn_next")) {
    Ensure<kiln::BoxCollider2D>(next);
    btnNext.reset(next->GetComponent<PlayObj>());
    if (PlayObj* p = btnNext.get()) p->onClick.AddListener([self] {
      if (self && self->state == STAT_ENABLED) self->OnNextButtonCLick();
    });
  }
  // Only the first layer found is linked to the slider here; the others are not told when the knob
  // moves.
  if (BrushSizeSlider* slider = kiln::FindObjectOfType<BrushSizeSlider>(); slider && !layers.empty())
    slider->layer = layers.front();
  // The back button closes the gallery that the photo button opens.
  if (PlayObj* back = btnBack ? btnBack->GetComponent<PlayObj>() : nullptr)
    back->onClick.AddListener([self] { if (self) self->CloseGallery(); });
  SetShown(btnBack.get(), false);
  if (kiln::GameObject* photo = btnTakePhoto.get()) {
    if (clickToComplete) {
      if (PlayObj* p = photo->GetComponent<PlayObj>()) p->onClick.AddListener([self] { if (self) self->TakePhoto(); });
    } else {
      photo->SetActive(false);
    }
  }
  if (kiln::GameObject* clear = btnClear.get()) {
    if (PlayObj* p = clear->GetComponent<PlayObj>()) p->onClick.AddListener([self] { if (self) self->ClearLayers(); });
    Ensure<kiln::CircleCollider2D>(clear);
  }

  unlockedToolsList = UnlockedToolsStore::Read(PurchasedToolsKey());
  if (!unlockedToolsList.empty())
    for (Tool* tool : kiln::FindObjectsOfType<Tool>()) {
      PlayObj* p = tool->playObj ? tool->playObj.get() : tool->GetComponent<PlayObj>();
      if (!p || std::find(unlockedToolsList.begin(), unlockedToolsList.end(), p->imgID) == unlockedToolsList.end())
        continue;
      // The lock is looked for on the tool, then on its play object, then among the tool's
      // components. With none found, the ad and coin locks are cleared on the play object itself.
      ToolLock* lock = tool->toolLock ? tool->toolLock.get() : p->toolLock.get();
      if (!lock) lock = tool->GetComponent<ToolLock>();
      if (lock) lock->RemoveLock(true);
      else p->lockedWithAd = false, p->lockedWithCoins = 0;
    }
  SetShown(GalleryObject(), false);
}

void Template44::TakePhoto() {
  if (btnNext) btnNext->gameObject()->SetActive(true);
  SetShown(GalleryObject(), true);
  SetShown(btnBack.get(), true);
  SetShown(btnTakePhoto.get(), false);
  PhotoGalleryService::TakePhotoOrSave();
  // Without a gallery service there is no gallery to come back from, so the photo button returns
  // at once; the next button stays shown.
  if (!PhotoGalleryService::instance()) CloseGallery();
}

void Template44::CloseGallery() {
  SetShown(GalleryObject(), false);
  SetShown(btnBack.get(), false);
  SetShown(btnTakePhoto.get(), true);
}

void Template44::ClearLayers() {
  for (auto& l : layers)
    if (l) l->ResetLayer();
}

}  // namespace Vellum

KILN_REGISTER(Vellum::Template44)
