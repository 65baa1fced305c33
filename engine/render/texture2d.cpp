/*
 * Gives pixel-level access to a texture, and fills it from image bytes, files or a render target.
 * The single-pixel and block setters and ReadPixels leave the version alone, so a caller finishes
 * a series of writes with Apply to refresh caches. Operations that replace or fill the whole
 * picture, such as LoadImage, Resize and Fill, advance the version themselves. Failed decoding
 * still leaves a usable texture, because MakePlaceholder takes the place of the image.
 */
#include "engine/render/texture2d.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/png_codec.h"
#include "engine/render/render_texture.h"

namespace kiln {

Texture2D::Texture2D(int width, int height) { Allocate(width, height, Color32{0, 0, 0, 0}); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (width_ <= 0 || height_ <= 0) return Color32{0, 0, 0, 0};
  x = WrapTexel(x, width_, wrapMode);
  y = WrapTexel(y, height_, wrapMode);
  return pixels_[x + static_cast<size_t>(y) * width_];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[x + static_cast<size_t>(y) * width_] = color;
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::From(color)); }

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) out[i] = pixels_[i].ToColor();
  return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
  std::vector<Color> out;
  if (bw <= 0 || bh <= 0) return out;
  out.reserve(static_cast<size_t>(bw) * bh);
  // Reads go through GetPixel, so a block reaching past the edge is filled by the wrap mode and
  // the result still has bw * bh entries. An empty texture gives transparent black.
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) out.push_back(GetPixel(x + i, y + j));
  return out;
}

std::vector<Color32> Texture2D::GetPixels32() const { return pixels_; }

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }

void Texture2D::SetPixels(int x, int y, int bw, int bh, const std::vector<Color>& colors) {
  if (bw <= 0 || bh <= 0) return;
  if (colors.size() < static_cast<size_t>(bw) * bh) {
    Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for a block of " +
                    std::to_string(bw) + " x " + std::to_string(bh));
    return;
  }
  // The source index follows the block even where the target is outside the texture. With x = -1
  // and bw = 2, the first colour of a row is dropped and the second lands in column 0.
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) SetPixel(x + i, y + j, colors[i + static_cast<size_t>(j) * bw]);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
  if (colors.size() < pixels_.size()) {
    Debug::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                    std::to_string(pixels_.size()) + " pixels");
    return;
  }
  // The size check above guarantees enough source data; colours beyond the texture's pixel count
  // are ignored.
  std::memcpy(pixels_.data(), colors.data(), pixels_.size() * sizeof(Color32));
}

void Texture2D::SetPixels32(int x, int y, int bw, int bh, const std::vector<Color32>& colors) {
  if (bw <= 0 || bh <= 0) return;
  if (colors.size() < static_cast<size_t>(bw) * bh) {
    Debug::LogError("Texture2D.SetPixels32: too few colours for the block");
    return;
  }
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i) SetPixel32(x + i, y + j, colors[i + static_cast<size_t>(j) * bw]);
}

void Texture2D::MakePlaceholder() { Allocate(8, 8, Color32{255, 0, 255, 255}); }

bool Texture2D::LoadImage(const uint8_t* bytes, size_t size) {
  DecodedImage img;
  std::string error;
  if (!DecodeImage(bytes, size, img, error)) {
    // The decoder fills a separate image, so the old picture stays intact until decoding has
    // succeeded or the placeholder replaces it.
    Debug::LogError("Texture2D.LoadImage: cannot decode image" + (name.empty() ? "" : " '" + name + "'") + " (" +
                    error + "); using a placeholder");
    MakePlaceholder();
    return false;
  }
  // Size and pixels change together, since width_ * height_ must match the vector's length for
  // indexing to hold.
  width_ = img.width;
  height_ = img.height;
  pixels_ = std::move(img.pixels);
  MarkChanged();
  return true;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodePNG(pixels_.data(), width_, height_); }

void Texture2D::Reinitialize(int width, int height) { Allocate(width, height, Color32{0, 0, 0, 0}); }

void Texture2D::Fill(Color32 color) {
  pixel::Fill(pixels_.data(), pixels_.size(), color);
  MarkChanged();
}

void Texture2D::Resize(int width, int height) {
  width = std::clamp(width, 0, kMaxTextureSize);
  height = std::clamp(height, 0, kMaxTextureSize);
  // An unchanged size returns before any resampling, so the pixels stay exact and the version does
  // not move.
  if (width == width_ && height == height_) return;
  std::vector<Color32> out(static_cast<size_t>(width) * height);
  if (width_ > 0 && height_ > 0) {
    // Source texels per target pixel. Going from width 4 to 8 gives sx = 0.5: x = 1 maps to fx =
    // 0.25, three quarters of column 0 and one quarter of column 1. The max with 1 keeps the
    // division defined when a target side is zero.
    float sx = static_cast<float>(width_) / std::max(width, 1), sy = static_cast<float>(height_) / std::max(height, 1);
    for (int y = 0; y < height; ++y) {
      float fy = (y + 0.5f) * sy - 0.5f;
      float y0f = std::floor(fy);
      float ty = fy - y0f;
      // Edge pixels can map outside the source: in the same example x = 0 gives fx = -0.25, and
      // columns -1 and 0 both clamp to 0. The clamp here is fixed, whatever wrapMode says.
      int y0 = std::clamp(static_cast<int>(y0f), 0, height_ - 1), y1 = std::clamp(static_cast<int>(y0f) + 1, 0, height_ - 1);
      for (int x = 0; x < width; ++x) {
        float fx = (x + 0.5f) * sx - 0.5f;
        float x0f = std::floor(fx);
        float tx = fx - x0f;
        int x0 = std::clamp(static_cast<int>(x0f), 0, width_ - 1), x1 = std::clamp(static_cast<int>(x0f) + 1, 0, width_ - 1);
        const Color32& a = pixels_[x0 + static_cast<size_t>(y0) * width_];
        const Color32& b = pixels_[x1 + static_cast<size_t>(y0) * width_];
        const Color32& c = pixels_[x0 + static_cast<size_t>(y1) * width_];
        const Color32& d = pixels_[x1 + static_cast<size_t>(y1) * width_];
        // Blends one channel along x in both rows, then along y. The pointer to member lets the
        // same code serve all four channels.
        auto ch = [&](uint8_t Color32::*m) {
          float top = (a.*m) + ((b.*m) - (a.*m)) * tx, bot = (c.*m) + ((d.*m) - (c.*m)) * tx;
          return static_cast<uint8_t>(std::lround(std::clamp(top + (bot - top) * ty, 0.0f, 255.0f)));
        };
        out[x + static_cast<size_t>(y) * width] = {ch(&Color32::r), ch(&Color32::g), ch(&Color32::b), ch(&Color32::a)};
      }
    }
  }
  // The old size is needed for indexing throughout the loop, so it is replaced only after the new
  // picture is complete.
  width_ = width;
  height_ = height;
  pixels_ = std::move(out);
  MarkChanged();
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  const Texture* src = RenderTexture::activeOrScreen();
  if (!src) {
    Debug::LogWarning("Texture2D.ReadPixels: no active render target");
    return;
  }
  // The origin is floored but the size is rounded: x = 2.7 with width 3.6 reads 4 columns starting
  // at 2.
  int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
  int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
  for (int j = 0; j < h; ++j) {
    int ry = sy + j, dy = destY + j;
    // Source and target rows advance together, so skipping a row on either side keeps the
    // remaining pixels aligned instead of shifting them.
    if (ry < 0 || ry >= src->height() || dy < 0 || dy >= height_) continue;
    for (int i = 0; i < w; ++i) {
      int rx = sx + i, dx = destX + i;
      if (rx < 0 || rx >= src->width() || dx < 0 || dx >= width_) continue;
      pixels_[dx + static_cast<size_t>(dy) * width_] = src->pixels()[rx + static_cast<size_t>(ry) * src->width()];
    }
  }
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
  auto tex = std::make_shared<Texture2D>(0, 0);
  // Without a separator, find_last_of returns npos and adding 1 wraps to 0, so the whole path is
  // kept. "art/hero.png" names the texture "hero"; a name without a dot stays whole.
  std::string base = path.substr(path.find_last_of("/\\") + 1);
  tex->name = base.substr(0, base.find_last_of('.'));
  std::string text;
  if (!ReadFile(path, text)) {
    Debug::LogError("Texture2D: cannot open '" + path + "'; using a placeholder");
    tex->MakePlaceholder();
    return tex;
  }
  std::vector<uint8_t> bytes(text.begin(), text.end());
  DecodedImage img;
  std::string error;
  // Decodes here rather than through LoadImage so that the log line can give the path. The name
  // was set earlier, so a placeholder also carries it.
  if (!DecodeImage(bytes.data(), bytes.size(), img, error)) {
    Debug::LogError("Texture2D: cannot decode '" + path + "' (" + error + "); using a placeholder");
    tex->MakePlaceholder();
    return tex;
  }
  tex->width_ = img.width;
  tex->height_ = img.height;
  tex->pixels_ = std::move(img.pixels);
  tex->MarkChanged();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::Placeholder() {
  // Makes a new texture per call, so painting on one placeholder does not alter another.
  auto tex = std::make_shared<Texture2D>(0, 0);
  tex->name = "placeholder";
  tex->MakePlaceholder();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
  // Built once on first use; the language makes that initialisation thread-safe. Callers share the
  // one texture, so writing to it changes white for all of them.
  static auto tex = [] {
    auto t = std::make_shared<Texture2D>(4, 4);
    t->Fill(Color32{255, 255, 255, 255});
    t->name = "white";
    return t;
  }();
  return tex;
}

}  // namespace kiln
