/*
 * Draws spans with the default sprite routine and keeps the table of shaders by name.
 * SpritesDefaultSpan drops empty spans, sends textures that do not clamp to WrappedLoop and picks
 * a RunSpan variant by filter and tint. RunSpan separates the pixels that need clamped texel reads
 * from the interior, which is read without bounds checks, by the vector loop where one exists. The
 * table functions share one mutex, and lookups call Default() first so that the fallback is
 * registered.
 */
#include "engine/render/shader.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/platform/debug.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/span_kernels.h"
#include "engine/render/span_setup.h"

namespace kiln {

namespace {
struct ShaderTable {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<Shader>> byName;
  std::set<std::string> warned;
};
ShaderTable& Table() {
  static ShaderTable t;
  return t;
}

using span_setup::InteriorRange;
using span_setup::SubSpan;
using span_setup::ToFixed;
using span_setup::ToTint;

// Two 16-bit lanes (0x00XX00XX) divided by 255 with rounding, like pixel::Div255.
inline uint32_t Div255Lanes(uint32_t x) {
  // A lane of 255 * 128 = 32640 becomes 32768, then 32896 with its own high byte added, and the
  // shift leaves 128. The largest lane, 65025, reaches 65407, so nothing carries into its
  // neighbour.
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source-over of a straight-alpha colour (alpha a, 1..254) onto *d, two channels per lane.
inline void BlendLanes(Color32* d, uint32_t src, uint32_t a) {
  // Since a + ia = 255, each weighted sum stays within 255 * 255 and fits its 16-bit lane.
  uint32_t dst = pixel::Pack(*d), ia = 255 - a;
  uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia;
  // The source's alpha byte is replaced by 255 before weighting, so the lane yields a + dstAlpha *
  // (255 - a) / 255. Whatever alpha `src` still carries is ignored.
  uint32_t ag = (((src >> 8) & 0xFFu) | 0x00FF0000u) * a + ((dst >> 8) & 0x00FF00FFu) * ia;
  *d = pixel::Unpack(Div255Lanes(rb) | (Div255Lanes(ag) << 8));
}

// Pixels [from, from + n) of the span (n < 0: to its end), stepping from the span's start.
template <bool Bilinear, bool VaryColor, bool Interior>
void DefaultLoop(const ShaderSpan& s, int from = 0, int n = -1) {
  const Texture& tex = *s.mainTex;
  const int W = tex.width(), H = tex.height();
  const auto* texels = reinterpret_cast<const uint32_t*>(tex.pixels());
  // Texel coordinates, offset by half a texel so that integer parts index the lower-left texel.
  const float off = Bilinear ? 0.5f : 0.0f;
  // With W = 4 and bilinear sampling, u = 0.375 gives 1.5 - 0.5 = 1.0: column 1 with weight 0 for
  // its right neighbour.
  int fx = ToFixed(s.u * W - off), fy = ToFixed(s.v * H - off);
  const int dfx = ToFixed(s.du * W), dfy = ToFixed(s.dv * H);
  const int x0 = s.texX0, y0 = s.texY0, x1 = s.texX1, y1 = s.texY1;
  uint32_t tr, tg, tb, ta;
  if (s.tintReady && !VaryColor) {
    tr = s.tintRB & 0xFFFF; tb = s.tintRB >> 16; tg = s.tintGA & 0xFFFF; ta = s.tintGA >> 16;
  } else {
    tr = ToTint(s.color.r); tg = ToTint(s.color.g); tb = ToTint(s.color.b); ta = ToTint(s.color.a);
  }
  // A tint of 256 leaves a channel unchanged, (c * 256 + 128) >> 8 = c, so the colour multiply can
  // be skipped. Alpha is tinted separately.
  const bool whiteRGB = !VaryColor && tr == 256 && tg == 256 && tb == 256;
  // Varying tint in 8.16 fixed point (0..256 scale).
  int cr = 0, cg = 0, cb = 0, ca = 0, dcr = 0, dcg = 0, dcb = 0, dca = 0;
  if constexpr (VaryColor) {
    cr = ToFixed(s.color.r * 256.0f); cg = ToFixed(s.color.g * 256.0f);
    cb = ToFixed(s.color.b * 256.0f); ca = ToFixed(s.color.a * 256.0f);
    dcr = ToFixed(s.dcolor.r * 256.0f); dcg = ToFixed(s.dcolor.g * 256.0f);
    dcb = ToFixed(s.dcolor.b * 256.0f); dca = ToFixed(s.dcolor.a * 256.0f);
  }
  // Skipping ahead in whole fixed-point steps gives each pixel the coordinates it would have in a
  // loop from the span's start; converting a new float start could round differently.
  if (from > 0) {
    fx += from * dfx;
    fy += from * dfy;
    cr += from * dcr; cg += from * dcg; cb += from * dcb; ca += from * dca;
  }
  Color32* d = s.dst + from;
  const int count = n < 0 ? s.count - from : n;
  for (int i = 0; i < count; ++i, ++d) {
    uint32_t t;
    if constexpr (Interior) {
      int ix = fx >> 16, iy = fy >> 16;
      // There is no bounds check here: the caller must pass only pixels whose texel, and for
      // bilinear also the next column and row, lie inside the texture.
      const uint32_t* row = texels + static_cast<ptrdiff_t>(iy) * W + ix;
      if constexpr (Bilinear) {
        // The top 8 bits of the fraction are the weight: half a texel, 0x8000, gives 128.
        uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 0xFF, wy = (static_cast<uint32_t>(fy) >> 8) & 0xFF;
        t = pixel::Lerp32(pixel::Lerp32(row[0], row[1], wx), pixel::Lerp32(row[W], row[W + 1], wx), wy);
      } else {
        t = row[0];
      }
    } else {
      // FetchPoint is given coordinates already shifted by half a texel, as in SampleTexture. This
      // variant's `off` is 0 for point sampling, so 0x8000 (half in 16.16) is taken off here.
      t = Bilinear ? pixel::FetchBilinear(texels, W, fx, fy, x0, y0, x1, y1)
                   : pixel::FetchPoint(texels, W, fx - 0x8000, fy - 0x8000, x0, y0, x1, y1);
    }
    fx += dfx;
    fy += dfy;
    if constexpr (VaryColor) {
      // The stepped tint can run slightly past its range through rounding; without the clamp a
      // channel could spill into the next one when packed.
      tr = static_cast<uint32_t>(std::clamp(cr >> 16, 0, 256));
      tg = static_cast<uint32_t>(std::clamp(cg >> 16, 0, 256));
      tb = static_cast<uint32_t>(std::clamp(cb >> 16, 0, 256));
      ta = static_cast<uint32_t>(std::clamp(ca >> 16, 0, 256));
      cr += dcr; cg += dcg; cb += dcb; ca += dca;
    }
    // Texel alpha 255 with tint 128 gives (32640 + 128) >> 8 = 128.
    uint32_t a = ((t >> 24) * ta + 128) >> 8;
    if (a == 0) continue;
    if (!whiteRGB) {
      uint32_t r = ((t & 0xFF) * tr + 128) >> 8, g = (((t >> 8) & 0xFF) * tg + 128) >> 8;
      uint32_t b = (((t >> 16) & 0xFF) * tb + 128) >> 8;
      t = r | (g << 8) | (b << 16);
    }
    // Fully opaque pixels overwrite the target, and alpha 0 was skipped above, which leaves
    // BlendLanes the range 1..254 it expects.
    if (a >= 255) {
      *d = pixel::Unpack((t & 0x00FFFFFFu) | 0xFF000000u);
      continue;
    }
    BlendLanes(d, t, a);
  }
}


// The vector loop's view of an interior bilinear span with one tint: the same fixed-point
// coordinates and tint as DefaultLoop.
BilinearSpan VectorSpan(const ShaderSpan& s) {
  const Texture& tex = *s.mainTex;
  const int W = tex.width(), H = tex.height();
  BilinearSpan b;
  b.texels = reinterpret_cast<const uint32_t*>(tex.pixels());
  b.stride = W;
  b.texelCount = static_cast<int64_t>(W) * H;
  b.fx = ToFixed(s.u * W - 0.5f);
  b.fy = ToFixed(s.v * H - 0.5f);
  b.dfx = ToFixed(s.du * W);
  b.dfy = ToFixed(s.dv * H);
  span_setup::TintLanes(s, b.tintRB, b.tintGA);
  b.dst = reinterpret_cast<uint32_t*>(s.dst);
  b.count = s.count;
  return b;
}

// An unrotated bilinear span with one tint whose texel rows need clamping (its first or last
// rows): the rows are the same for every pixel, so they are clamped to the texel rectangle once
// (as the clamping loop does per pixel), and all but the columns that need clamping run through
// the vector loop, on the same fixed-point steps from the span's start. False when it does not
// apply.
bool RunClampedRowSpan(const ShaderSpan& s, BilinearSpanFn vector) {
  // The negated comparison also turns away a NaN step, which `s.du < 0` would let through.
  if (s.dv != 0.0f || !(s.du >= 0.0f)) return false;
  int first, last;
  InteriorRange(s, true, first, last, true);
  if (first > last) return false;
  BilinearSpan b = VectorSpan(s);
  const int iy = b.fy >> 16;
  // For texel rows 0..7, iy = -1 gives rows 0 and 0, and iy = 7 gives 7 and 7, so the blend
  // between them repeats the edge row.
  b.rowBelow = std::clamp(iy, s.texY0, s.texY1 - 1);
  b.rowAbove = std::clamp(iy + 1, s.texY0, s.texY1 - 1);
  b.fx += first * b.dfx;
  b.dst += first;
  b.count = last - first + 1;
  // With 10 pixels, first = 2 and last = 7, the scalar loop draws 0..1 and 8..9 and the vector
  // loop 2..7. The ends pass an offset rather than a SubSpan to stay on the span's own steps.
  if (first > 0) DefaultLoop<true, false, false>(s, 0, first);
  vector(b);
  if (last + 1 < s.count) DefaultLoop<true, false, false>(s, last + 1);
  return true;
}

template <bool Bilinear, bool VaryColor>
void RunSpan(const ShaderSpan& s) {
  if constexpr (Bilinear && !VaryColor) {
    if (BilinearSpanFn vector = bilinearSpanFn()) {
      BilinearSpan inside;
      // A false result means the whole span has been drawn and `inside` was not filled.
      if (span_setup::DrawClampedParts(s, vector, inside)) vector(inside);
      return;
    }
  }
  int first, last;
  InteriorRange(s, Bilinear, first, last);
  // An empty interior means that every pixel goes through the clamping loop.
  if (first > last) {
    DefaultLoop<Bilinear, VaryColor, false>(s);
    return;
  }
  if (first > 0) DefaultLoop<Bilinear, VaryColor, false>(SubSpan(s, 0, first));
  DefaultLoop<Bilinear, VaryColor, true>(SubSpan(s, first, last - first + 1));
  if (last + 1 < s.count) DefaultLoop<Bilinear, VaryColor, false>(SubSpan(s, last + 1, s.count - last - 1));
}

}  // namespace

// Draws the ends of a span that need clamping and returns true with the interior in `inside`,
// still to be drawn by the caller. This lets RunSpan draw it at once while RotatedQuad::Add
// batches it. With no interior it draws everything itself, by clamped rows if possible, and
// returns false.
bool span_setup::DrawClampedParts(const ShaderSpan& s, BilinearSpanFn vector, BilinearSpan& inside) {
  int first, last;
  InteriorRange(s, true, first, last);
  if (first > last) {
    if (!RunClampedRowSpan(s, vector)) DefaultLoop<true, false, false>(s);
    return false;
  }
  if (first > 0) DefaultLoop<true, false, false>(SubSpan(s, 0, first));
  if (last + 1 < s.count) DefaultLoop<true, false, false>(SubSpan(s, last + 1, s.count - last - 1));
  inside = VectorSpan(SubSpan(s, first, last - first + 1));
  return true;
}

namespace {
// Textures that repeat or mirror go through the general sampler, one pixel at a time.
void WrappedLoop(const ShaderSpan& s) {
  Color c = s.color;
  float u = s.u, v = s.v;
  for (int i = 0; i < s.count; ++i) {
    Color t = s.mainTex->GetPixelBilinear(u, v);
    Color32 src = Color32::From(Color{t.r * c.r, t.g * c.g, t.b * c.b, t.a * c.a});
    pixel::BlendOver(s.dst[i], src);
    u += s.du;
    v += s.dv;
    // The tint moves on after the pixel is drawn, so the first pixel gets exactly `color`.
    if (s.colorVaries) c = c + s.dcolor;
  }
}
}  // namespace

void PrepareTint(ShaderSpan& s) {
  // Full strength is 256, which needs nine bits, hence 16-bit lanes: white packs as 0x01000100.
  s.tintRB = ToTint(s.color.r) | ToTint(s.color.b) << 16;
  s.tintGA = ToTint(s.color.g) | ToTint(s.color.a) << 16;
  s.tintReady = true;
}

void SpritesDefaultSpan(const ShaderSpan& s) {
  // The loops below read the texture and its size unchecked, so empty input has to stop here.
  if (s.count <= 0 || !s.mainTex || s.mainTex->width() <= 0 || s.mainTex->height() <= 0) return;
  if (s.mainTex->wrapMode != TextureWrapMode::Clamp) return WrappedLoop(s);
  bool bilinear = s.mainTex->filterMode != FilterMode::Point;
  if (s.colorVaries) {
    if (bilinear) RunSpan<true, true>(s); else RunSpan<false, true>(s);
  } else {
    if (bilinear) RunSpan<true, false>(s); else RunSpan<false, false>(s);
  }
}

Color32 SampleTexture(const Texture& tex, float u, float v, int x0, int y0, int x1, int y1) {
  int W = tex.width(), H = tex.height();
  if (W <= 0 || H <= 0) return Color32{0, 0, 0, 0};
  if (tex.wrapMode != TextureWrapMode::Clamp) return Color32::From(tex.GetPixelBilinear(u, v));
  // Keeps at least one texel in the rectangle and each clamp's lower bound at or below its upper:
  // with W = 8, x0 = 10 and x1 = 12 become 7 and 8.
  x0 = std::clamp(x0, 0, W - 1); y0 = std::clamp(y0, 0, H - 1);
  x1 = std::clamp(x1, x0 + 1, W); y1 = std::clamp(y1, y0 + 1, H);
  const auto* texels = reinterpret_cast<const uint32_t*>(tex.pixels());
  int fx = ToFixed(u * W - 0.5f), fy = ToFixed(v * H - 0.5f);
  uint32_t p = tex.filterMode == FilterMode::Point ? pixel::FetchPoint(texels, W, fx, fy, x0, y0, x1, y1)
                                                   : pixel::FetchBilinear(texels, W, fx, fy, x0, y0, x1, y1);
  return pixel::Unpack(p);
}

bool Shader::Register(const std::string& name, ShaderRoutine routine) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  // Indexing creates an empty slot for a new name, so a null pointer tells adding from replacing.
  auto& slot = t.byName[name];
  // Replacing keeps the Shader object, so pointers handed out earlier stay valid.
  if (slot) slot->routine_ = routine;
  else slot = std::make_unique<Shader>(name, routine);
  return true;
}

const Shader* Shader::Default() {
  // The initialiser runs once, even with several threads calling. Register locks the mutex itself,
  // so the lock here is taken only after it returns; a std::mutex cannot be locked twice by one
  // thread.
  static const Shader* def = [] {
    Register("Sprites/Default", SpritesDefaultSpan);
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    return t.byName["Sprites/Default"].get();
  }();
  return def;
}

const Shader* Shader::Find(const std::string& name) {
  // Must come before the lock, because the first call to Default() locks the same mutex.
  const Shader* def = Default();
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.byName.find(name);
  if (it != t.byName.end()) return it->second.get();
  // insert reports true only the first time a name is added, which limits the warning to one per
  // name.
  if (t.warned.insert(name).second)
    Debug::LogWarning("Shader '" + name + "' is not registered; drawing with Sprites/Default");
  return def;
}

bool Shader::Exists(const std::string& name) {
  // Ensures that "Sprites/Default" is found even if nothing has been drawn yet.
  Default();
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  return t.byName.count(name) > 0;
}

std::vector<std::string> Shader::Names() {
  Default();
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (auto& [n, s] : t.byName) out.push_back(n);
  return out;
}

}  // namespace kiln

// These run during static initialisation; Table() builds its table on first use, so registration
// does not depend on the order in which source files are initialised.
KILN_REGISTER_SHADER("UI/Default", kiln::SpritesDefaultSpan)
KILN_REGISTER_SHADER("Unlit/Transparent", kiln::SpritesDefaultSpan)
KILN_REGISTER_SHADER("Sprites/Diffuse", kiln::SpritesDefaultSpan)
