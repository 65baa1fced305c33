/*
 * Takes a photo through the registered gallery or, when there is none, renders the main camera off
 * screen and writes the picture as a PNG file. Each early exit returns an empty path.
 */
#include "scene/photo_gallery_service.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "engine/scene/scene_manager.h"

namespace Vellum {

std::string PhotoGalleryService::TakePhotoOrSave() {
  // The gallery's own result is dropped here, so an empty string doesn't tell the caller whether
  // its photo was saved.
  if (PhotoGalleryService* g = instance()) {
    g->TakePhoto();
    return "";
  }
  return SavePhotoPng();
}

std::string PhotoGalleryService::SavePhotoPng() {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return "";
  int w = cam->pixelWidth(), h = cam->pixelHeight();
  if (w <= 0 || h <= 0) return "";
  auto rt = std::make_shared<kiln::RenderTexture>(w, h);
  auto previous = cam->targetTexture;
  cam->targetTexture = rt;
  cam->Render();
  // Puts the earlier target back, or the camera would go on drawing into the photo's texture.
  cam->targetTexture = previous;
  kiln::Texture2D photo(rt->width(), rt->height());
  std::copy(rt->pixels(), rt->pixels() + rt->width() * rt->height(), photo.pixels());

  kiln::Scene* scene = kiln::SceneManager::GetActiveScene();
  std::string sceneName = scene && !scene->name.empty() ? scene->name : "scene";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The stamp is ten digits plus the terminator: 5 March, 14:07:09 becomes "0305140709".
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%m%d%H%M%S", &local);
  std::filesystem::path dir = std::filesystem::path(kiln::Application::persistentDataPath()) / "all_photos" / sceneName;
  std::filesystem::path file = dir / (std::string("photo_") + stamp + ".png");
  // With an error code the call reports failure through ec instead of throwing; a folder that
  // already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  auto bytes = photo.EncodeToPNG();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (ec || !out) {
    kiln::Debug::LogWarning("PhotoGalleryService::SavePhotoPng: cannot write " + file.string());
    return "";
  }
  return file.string();
}

}  // namespace Vellum
