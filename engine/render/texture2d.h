// Texture2D: a texture whose pixels the game reads and writes (see texture.h for the pixel
// origin: y = 0 is the bottom row). Changes are visible to the rasterizer at once; Apply() only
// marks the change so that caches built from the pixels are refreshed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace kiln {

class Texture2D : public Texture {
 public:
  // A new texture is transparent black. Sizes below zero count as zero.
  Texture2D() : Texture2D(2, 2) {}
  Texture2D(int width, int height);

  // Out-of-range reads follow wrapMode; out-of-range writes are ignored.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);

  // Whole texture or a block, row by row from the bottom-left (index x + y * blockWidth).
  std::vector<Color> GetPixels() const;
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  std::vector<Color32> GetPixels32() const;
  // Arrays shorter than the texture or block are ignored with a log line (nothing changes).
  void SetPixels(const std::vector<Color>& colors);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
  void SetPixels32(const std::vector<Color32>& colors);
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors);

  void Apply() { MarkChanged(); }

  // Replaces size and pixels with the decoded image. On bad bytes the texture becomes the 8 x 8
  // magenta placeholder, one line is logged and false is returned.
  bool LoadImage(const std::vector<uint8_t>& bytes);
  bool LoadImage(const uint8_t* bytes, size_t size);
  std::vector<uint8_t> EncodeToPNG() const;

  // Scales the picture to the new size with bilinear filtering (pixel centres map onto pixel
  // centres). Reinitialize changes the size without keeping the picture (all transparent).
  void Resize(int width, int height);
  void Reinitialize(int width, int height);
  void Fill(Color32 color);

  // Reads the rectangle `source` (pixels, bottom-left origin) of the active render target
  // (RenderTexture::active(), else the last rendered screen) into this texture at (destX, destY).
  // The part outside either side is skipped.
  void ReadPixels(const Rect& source, int destX, int destY);

  // Loads a PNG file; a missing or corrupt file gives the magenta placeholder and one log line.
  static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);
  static std::shared_ptr<Texture2D> Placeholder();
  static std::shared_ptr<Texture2D> whiteTexture();

 private:
  void MakePlaceholder();
};

}  // namespace kiln
