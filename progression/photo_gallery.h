// PhotoGallery: takes square photos of the scene, saves them (PhotoFiles), shows them as a row
// of tilted cards in a horizontally scrolling strip and removes single photos. Scenes reach the
// gallery through PhotoGallery::Find() (the scene's gallery, also when inactive) and call
// LoadPhotos, TakePhoto, ShowAllPhotos, and listen to deletedLastPhoto.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "progression/photo_gallery_card.h"
#include "scene/callback.h"
#include "scene/photo_gallery_service.h"
#include "scene/play_obj.h"

namespace Quorvik {

class CategoryController;
class ScrollViewArrow;

// It is the scene's PhotoGalleryService while it lives, so the creative scenes' photo buttons
// reach it without depending on this module.
class PhotoGallery : public kiln::MonoBehaviour, public Vellum::PhotoGalleryService {
  KILN_COMPONENT(PhotoGallery, kiln::MonoBehaviour)

 public:
  enum PhotoGalleryState { DISABLED = 0, ENABLED = 1, DELETING = 2, SHARING = 3, BOUNCING = 4 };
  static constexpr const char* TAKE_PHOTO_STATE = "photo_object_take_photo";

  PhotoGalleryState state = DISABLED;
  std::vector<kiln::Color32> colors{{255, 220, 255, 255}, {220, 255, 255, 255}, {220, 220, 255, 255}, {230, 230, 230, 255}, {255, 255, 255, 255}};
  kiln::Ref<kiln::RectTransform> scrollView;
  kiln::Ref<kiln::RectTransform> cont;
  kiln::Ref<kiln::SpriteRenderer> bgMask;
  kiln::Ref<kiln::GameObject> photoCardObj;
  std::vector<kiln::Ref<PhotoGalleryCard>> photos;
  kiln::Ref<kiln::GameObject> canvas;
  int spacingBetweenPhotos = 10;
  kiln::Vector2 originalScrollViewSize, originalContSize;
  float bouncedPositionX = 0;
  float bounceSpeed = 0;
  kiln::Ref<kiln::GameObject> barsContainer;
  std::vector<kiln::Ref<ScrollViewArrow>> scrollArrows;
  std::vector<kiln::Ref<CategoryController>> catControllers;
  std::vector<kiln::Ref<Vellum::PlayObj>> playObjectsToHide;
  Vellum::Callback deletedLastPhoto;
  kiln::Ref<kiln::GameObject> photoTarget;
  int paddingX = 400;

  // The scene's gallery (inactive included), or null.
  static PhotoGallery* Find();
  // Puts a finished picture (a drawing, a coloured page) among the photos of the scene in play:
  // saved under a made name, and shown as a card when the scene has a gallery. False (one log
  // line) when it could not be saved.
  static bool AddPicture(const kiln::Texture2D& picture);
  // The scene id of the template on the main camera ("" without one).
  static std::string SceneId();
  static bool InGalleryScene();

  void Awake() override;
  void Start() override;
  void Update() override;

  void LoadPhotos() override;
  void SetDeletedLastPhoto(std::function<void()> handler) override { deletedLastPhoto.Set(std::move(handler)); }
  // Takes, saves and shows a new photo; false (one log line, hidden objects shown again, no
  // card kept) when the photo could not be saved.
  bool TakePhoto() override;
  void ShowAllPhotos() { DisplayPhotos(0); }
  void DisplayPhotos(float offsetX);
  void DeletePhoto(PhotoGalleryCard* photoCard);
  void HideNotPhotogenicObjects(bool hide);
  void ScrollToGalleryEnd();
  void SetMaxContSize();
  void SetOriginalContSize();
  void SetStateEnabled() { state = ENABLED; }
  kiln::Routine PlayPhotoTakenAnimation();
  // The left edge of the photo square in a render `width` wide for a target at render x
  // `targetX`, kept inside the render.
  static int SquareLeft(int targetX, int side, int width);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("scrollView", &PhotoGallery::scrollView)
        .add("cont", &PhotoGallery::cont)
        .add("bgMask", &PhotoGallery::bgMask)
        .add("photoCardObj", &PhotoGallery::photoCardObj)
        .add("spacingBetweenPhotos", &PhotoGallery::spacingBetweenPhotos)
        .add("photoTarget", &PhotoGallery::photoTarget)
        .add("paddingX", &PhotoGallery::paddingX);
  }

 private:
  float CardWidth() const;
  PhotoGalleryCard* NewCard(std::shared_ptr<kiln::Sprite> sprite);
  void DeactivateUnplacedCards();
};

}  // namespace Quorvik
