// PhotoGalleryService: what the photo buttons of the creative scenes ask of the scene's photo
// gallery. The gallery (a scene component) implements it and registers itself while it lives;
// without one, TakePhoto falls back to saving the main camera's picture as a PNG under
// "all_photos/<scene>/photo_<month><day><hour><minute><second>.png" in the data folder.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Vellum {

class PhotoGalleryService {
 public:
  virtual ~PhotoGalleryService() = default;
  // Photographs the scene and adds the photo's card; false when the photo could not be saved.
  virtual bool TakePhoto() = 0;
  // Fills the gallery with the saved photos of the current scene.
  virtual void LoadPhotos() = 0;
  // Called when the last photo of the gallery has been deleted.
  virtual void SetDeletedLastPhoto(std::function<void()> handler) = 0;

  // The scene's gallery, or none (also once its component is destroyed).
  static PhotoGalleryService* instance() { return dynamic_cast<PhotoGalleryService*>(s_instance.get()); }
  static kiln::Component* component() { return s_instance.get(); }
  static void SetInstance(kiln::Component* gallery) { s_instance.reset(gallery); }

  // The gallery's TakePhoto, or the fallback; returns the fallback file's path ("" otherwise,
  // and on a failed write, which is logged).
  static std::string TakePhotoOrSave();
  // The fallback alone.
  static std::string SavePhotoPng();

 private:
  static inline kiln::Ref<kiln::Component> s_instance;
};

}  // namespace Vellum
