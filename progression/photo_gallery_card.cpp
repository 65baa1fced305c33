/*
 * Slides gallery cards and passes a finished removal on to the gallery. Move and Remove only
 * record a state, and Update does the motion on later frames until it can leave that state. The
 * button class forwards its click to Remove.
 */
#include "progression/photo_gallery_card.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "engine/platform/debug.h"
#include "engine/routine/time.h"
#include "progression/photo_gallery.h"

namespace Quorvik {

kiln::RectTransform* PhotoGalleryCard::rectTransform() const { return dynamic_cast<kiln::RectTransform*>(transform()); }

void PhotoGalleryCard::Awake() {
  animator = GetComponent<kiln::Animator>();
  frame = GetComponent<kiln::Image>();
  photoGallery = PhotoGallery::Find();
}

void PhotoGalleryCard::Move(float x) {
  state = MOVE;
  posX = x;
}

// The gallery's SetMaxContSize runs at once, but DeletePhoto waits until the slide in Update is
// over.
void PhotoGalleryCard::Remove() {
  kiln::Debug::Log("remove");
  if (PhotoGallery* g = photoGallery.get()) g->SetMaxContSize();
  state = REMOVE;
}

void PhotoGalleryCard::Update() {
  kiln::RectTransform* rt = rectTransform();
  if (!rt) return;
  const float step = SPEED * kiln::Time::deltaTime();
  if (state == REMOVE) {
    // The limit uses the scaled height: height 400 at scale 1 slides until y is -600 or lower.
    if (rt->anchoredPosition().y > -1.5f * rt->rect().height * rt->localScale().y) {
      rt->set_anchoredPosition({rt->anchoredPosition().x, rt->anchoredPosition().y - step});
    } else {
      // DELETE has no branch in Update, so DeletePhoto is called once per removal.
      state = DELETE;
      if (PhotoGallery* g = photoGallery.get()) g->DeletePhoto(this);
    }
  } else if (state == MOVE) {
    // Motion goes only right, so a target at or left of the card ends the move at once.
    if (rt->anchoredPosition().x < posX) rt->set_anchoredPosition({rt->anchoredPosition().x + step, rt->anchoredPosition().y});
    else state = ENABLED;
  }
}

void PhotoGalleryCard::PlayAnimation(const std::string& name) {
  if (kiln::Animator* a = animator.get()) {
    a->set_enabled(true);
    a->Play(name);
  }
  if (kiln::GameObject* flash = flashlights.get()) {
    kiln::GameObject* clone = kiln::Instantiate(flash, transform(), false);
    // The clone becomes a sibling of the card, so the card's local x can be copied to it below.
    clone->transform()->SetParent(transform()->parent(), true);
    clone->transform()->set_eulerAngles({0, 0, 0});
    clone->transform()->set_localScale({9, 9, 1});
    kiln::Vector3 p = clone->transform()->localPosition();
    clone->transform()->set_localPosition({transform()->localPosition().x, p.y, p.z});
    kiln::Destroy(clone, 2.6f);
  }
}

void PhotoGalleryCard::StopAnimator() {
  if (kiln::Animator* a = animator.get()) a->set_enabled(false);
}

void PhotoGalleryCard::Load() { kiln::Debug::Log("Photo card: Load()"); }

void PhotoRemoveBtn::OnPointerClick(kiln::PointerEventData&) { OnClick(); }

void PhotoRemoveBtn::OnClick() {
  if (PhotoGalleryCard* c = photoCard.get()) c->Remove();
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::PhotoGalleryCard)
KILN_REGISTER(Quorvik::PhotoRemoveBtn)
