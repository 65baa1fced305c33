/*
 * Loads the listed photos from disk and turns each readable one into a centred sprite, recording
 * its name and path alongside. Files that cannot be used are passed over, so one bad photo does
 * not stop the rest.
 */
#include "progression/image_file_list.h"

#include <fstream>
#include <iterator>

#include "engine/platform/debug.h"
#include "engine/render/png_codec.h"
#include "engine/render/texture2d.h"
#include "progression/photo_files.h"
#include "progression/photo_gallery.h"

namespace Quorvik {

std::vector<std::shared_ptr<kiln::Sprite>> ImageFileList::GetAllImageFiles(bool all) {
  std::vector<std::shared_ptr<kiln::Sprite>> sprites;
  for (const PhotoFile& f : PhotoFiles::List(all, PhotoGallery::SceneId())) {
    std::ifstream in(f.path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also yields no bytes and is skipped without a log line. The
    // size limit is checked before the decoder sees the data.
    if (bytes.empty() || bytes.size() > PhotoFiles::MAX_PHOTO_BYTES) continue;
    kiln::DecodedImage decoded;
    std::string error;
    if (!kiln::DecodeImage(bytes.data(), bytes.size(), decoded, error)) {
      kiln::Debug::LogWarning("ImageFileList::GetAllImageFiles: " + f.path + " is not an image, skipped");
      continue;
    }
    auto texture = std::make_shared<kiln::Texture2D>(decoded.width, decoded.height);
    std::copy(decoded.pixels.begin(), decoded.pixels.end(), texture->pixels());
    texture->Apply();
    // The marker may stand anywhere in the file name. Halving the value doubles the sprite's size
    // in the world: 500 pixels span 10 units instead of 5.
    const float ppu = f.fileName.find("_from_vellum") != std::string::npos ? 50.0f : 100.0f;
    auto sprite = kiln::Sprite::Create(texture, kiln::Rect(0, 0, static_cast<float>(decoded.width), static_cast<float>(decoded.height)),
                                       {0.5f, 0.5f}, ppu);
    if (!sprite) continue;
    // The three lists grow together, after the last possible skip, so an index means the same
    // photo in each, provided fileNames and paths were empty on entry.
    sprites.push_back(sprite);
    fileNames.push_back(f.fileName);
    paths.push_back(f.path);
  }
  return sprites;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ImageFileList)
