// PhotoGalleryCard: one photo card of the gallery with its own motion (moving right when a card
// left of it goes, sliding down when removed); PhotoRemoveBtn: the remove button on a card.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik {

class PhotoGallery;

class PhotoGalleryCard : public kiln::MonoBehaviour {
  KILN_COMPONENT(PhotoGalleryCard, kiln::MonoBehaviour)

 public:
  enum PhotoState { ENABLED = 0, MOVE = 1, REMOVE = 2, DELETE = 3, SHARING = 4, LOADING = 5 };
  static constexpr float SPEED = 2500;

  PhotoState state = ENABLED;
  kiln::Ref<kiln::Image> image;
  kiln::Ref<kiln::Image> frame;
  kiln::Ref<kiln::Animator> animator;
  kiln::Ref<PhotoGallery> photoGallery;
  kiln::Ref<kiln::GameObject> flashlights;
  std::string fileName;  // as shown; the file itself is `path`
  std::string path;
  float posX = 0;

  kiln::RectTransform* rectTransform() const;
  void Awake() override;
  void Update() override;
  void Move(float x);
  void Remove();
  void PlayAnimation(const std::string& animation);
  void StopAnimator();
  void Load();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("image", &PhotoGalleryCard::image).add("flashlights", &PhotoGalleryCard::flashlights);
  }
};

class PhotoRemoveBtn : public kiln::MonoBehaviour, public kiln::IPointerClickHandler {
  KILN_COMPONENT(PhotoRemoveBtn, kiln::MonoBehaviour)

 public:
  kiln::Ref<PhotoGalleryCard> photoCard;
  void OnPointerClick(kiln::PointerEventData&) override;
  void OnClick();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("photoCard", &PhotoRemoveBtn::photoCard);
  }
};

}  // namespace Quorvik
