#include "engine/render/png_codec.h"
#include "engine/render/texture.h"

#include <cstring>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

namespace kiln {

bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out, std::string& error) {
  out = {};
  if (!bytes || size == 0) {
    error = "no bytes";
    return false;
  }
  if (size > static_cast<size_t>(INT32_MAX)) {
    error = "file too large";
    return false;
  }
  int w = 0, h = 0, n = 0;
  // Refuse pictures beyond the texture limit before decoding allocates them.
  if (stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n) && (w > kMaxTextureSize || h > kMaxTextureSize)) {
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is too large";
    return false;
  }
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "not an image";
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  // stb gives the top row first; the engine keeps the bottom row first.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(h - 1 - y) * w], data + static_cast<size_t>(y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  return true;
}

namespace {
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

void PutU32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void PutChunk(std::vector<uint8_t>& v, const char* type, const std::vector<uint8_t>& data) {
  PutU32(v, static_cast<uint32_t>(data.size()));
  size_t start = v.size();
  v.insert(v.end(), type, type + 4);
  v.insert(v.end(), data.begin(), data.end());
  PutU32(v, Crc32(v.data() + start, v.size() - start));
}

// stb refuses empty images; an empty picture is still written as signature, header and end.
std::vector<uint8_t> EmptyPNG(int width, int height) {
  std::vector<uint8_t> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, static_cast<uint32_t>(width));
  PutU32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(v, "IHDR", ihdr);
  PutChunk(v, "IEND", {});
  return v;
}
}  // namespace

std::vector<uint8_t> EncodePNG(const Color32* pixels, int width, int height) {
  if (width <= 0 || height <= 0) return EmptyPNG(width < 0 ? 0 : width, height < 0 ? 0 : height);
  std::vector<uint8_t> out;
  // Row stride is negative: start at the top row (the last one in memory) and walk down.
  const auto* top = reinterpret_cast<const uint8_t*>(pixels + static_cast<size_t>(height - 1) * width);
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, top, -width * 4)) return {};
  return out;
}

}  // namespace kiln
