#include "engine/render/shader.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/platform/debug.h"
#include "engine/render/pixel_ops.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

inline int ToFixed(float v) {
  // 16.16 fixed point; far-off coordinates are clamped so the conversion stays defined.
  return static_cast<int>(std::clamp(v * 65536.0f, -2.0e9f, 2.0e9f));
}

inline uint32_t ToTint(float c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 256.0f)); }

// Two 16-bit lanes (0x00XX00XX) divided by 255 with rounding, like pixel::Div255.
inline uint32_t Div255Lanes(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source-over of a straight-alpha colour (alpha a, 1..254) onto *d, two channels per lane.
inline void BlendLanes(Color32* d, uint32_t src, uint32_t a) {
  uint32_t dst = pixel::Pack(*d), ia = 255 - a;
  uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia;
  uint32_t ag = (((src >> 8) & 0xFFu) | 0x00FF0000u) * a + ((dst >> 8) & 0x00FF00FFu) * ia;
  *d = pixel::Unpack(Div255Lanes(rb) | (Div255Lanes(ag) << 8));
}

template <bool Bilinear, bool VaryColor, bool Interior>
void DefaultLoop(const ShaderSpan& s) {
  const Texture& tex = *s.mainTex;
  const int W = tex.width(), H = tex.height();
  const auto* texels = reinterpret_cast<const uint32_t*>(tex.pixels());
  // Texel coordinates, offset by half a texel so that integer parts index the lower-left texel.
  const float off = Bilinear ? 0.5f : 0.0f;
  int fx = ToFixed(s.u * W - off), fy = ToFixed(s.v * H - off);
  const int dfx = ToFixed(s.du * W), dfy = ToFixed(s.dv * H);
  const int x0 = s.texX0, y0 = s.texY0, x1 = s.texX1, y1 = s.texY1;
  uint32_t tr = ToTint(s.color.r), tg = ToTint(s.color.g), tb = ToTint(s.color.b), ta = ToTint(s.color.a);
  const bool whiteRGB = !VaryColor && tr == 256 && tg == 256 && tb == 256;
  // Varying tint in 8.16 fixed point (0..256 scale).
  int cr = 0, cg = 0, cb = 0, ca = 0, dcr = 0, dcg = 0, dcb = 0, dca = 0;
  if constexpr (VaryColor) {
    cr = ToFixed(s.color.r * 256.0f); cg = ToFixed(s.color.g * 256.0f);
    cb = ToFixed(s.color.b * 256.0f); ca = ToFixed(s.color.a * 256.0f);
    dcr = ToFixed(s.dcolor.r * 256.0f); dcg = ToFixed(s.dcolor.g * 256.0f);
    dcb = ToFixed(s.dcolor.b * 256.0f); dca = ToFixed(s.dcolor.a * 256.0f);
  }
  Color32* d = s.dst;
  for (int i = 0; i < s.count; ++i, ++d) {
    uint32_t t;
    if constexpr (Interior) {
      int ix = fx >> 16, iy = fy >> 16;
      const uint32_t* row = texels + static_cast<ptrdiff_t>(iy) * W + ix;
      if constexpr (Bilinear) {
        uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 0xFF, wy = (static_cast<uint32_t>(fy) >> 8) & 0xFF;
        t = pixel::Lerp32(pixel::Lerp32(row[0], row[1], wx), pixel::Lerp32(row[W], row[W + 1], wx), wy);
      } else {
        t = row[0];
      }
    } else {
      t = Bilinear ? pixel::FetchBilinear(texels, W, fx, fy, x0, y0, x1, y1)
                   : pixel::FetchPoint(texels, W, fx - 0x8000, fy - 0x8000, x0, y0, x1, y1);
    }
    fx += dfx;
    fy += dfy;
    if constexpr (VaryColor) {
      tr = static_cast<uint32_t>(std::clamp(cr >> 16, 0, 256));
      tg = static_cast<uint32_t>(std::clamp(cg >> 16, 0, 256));
      tb = static_cast<uint32_t>(std::clamp(cb >> 16, 0, 256));
      ta = static_cast<uint32_t>(std::clamp(ca >> 16, 0, 256));
      cr += dcr; cg += dcg; cb += dcb; ca += dca;
    }
    uint32_t a = ((t >> 24) * ta + 128) >> 8;
    if (a == 0) continue;
    if (!whiteRGB) {
      uint32_t r = ((t & 0xFF) * tr + 128) >> 8, g = (((t >> 8) & 0xFF) * tg + 128) >> 8;
      uint32_t b = (((t >> 16) & 0xFF) * tb + 128) >> 8;
      t = r | (g << 8) | (b << 16);
    }
    if (a >= 255) {
      *d = pixel::Unpack((t & 0x00FFFFFFu) | 0xFF000000u);
      continue;
    }
    BlendLanes(d, t, a);
  }
}

#if defined(__SSE2__)
// The common case four pixels at a time: bilinear, inside the texel rectangle, one tint. Same
// arithmetic as DefaultLoop (same results), in 16-bit lanes: two pixels per register half.
void InteriorBilinearSSE2(const ShaderSpan& s) {
  const Texture& tex = *s.mainTex;
  const int W = tex.width(), H = tex.height();
  const auto* texels = reinterpret_cast<const uint32_t*>(tex.pixels());
  int fx = ToFixed(s.u * W - 0.5f), fy = ToFixed(s.v * H - 0.5f);
  const int dfx = ToFixed(s.du * W), dfy = ToFixed(s.dv * H);
  const short tr = static_cast<short>(ToTint(s.color.r)), tg = static_cast<short>(ToTint(s.color.g));
  const short tb = static_cast<short>(ToTint(s.color.b)), ta = static_cast<short>(ToTint(s.color.a));
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
  const __m128i c256 = _mm_set1_epi16(256), mask8 = _mm_set1_epi32(0xFF);
  const __m128i tint = _mm_setr_epi16(tr, tg, tb, ta, tr, tg, tb, ta);
  const __m128i rgbMask = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m128i alpha255 = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
  const __m128i step = _mm_setr_epi32(0, dfx, 2 * dfx, 3 * dfx), stepY = _mm_setr_epi32(0, dfy, 2 * dfy, 3 * dfy);
  auto lerp = [&](__m128i a, __m128i b, __m128i w) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(c256, w)), _mm_mullo_epi16(b, w)), 8);
  };
  // Per-pixel weights (32-bit lanes) to 16-bit lanes, four per pixel: lo = pixels 0, 1; hi = 2, 3.
  auto spread = [&](__m128i w, __m128i& lo, __m128i& hi) {
    __m128i w16 = _mm_packs_epi32(w, w);        // w0 w1 w2 w3 w0 w1 w2 w3
    __m128i pairs = _mm_unpacklo_epi16(w16, w16);  // w0 w0 w1 w1 w2 w2 w3 w3
    lo = _mm_unpacklo_epi32(pairs, pairs);       // w0 x4, w1 x4
    hi = _mm_unpackhi_epi32(pairs, pairs);       // w2 x4, w3 x4
  };
  auto shade = [&](__m128i t, __m128i d) {
    t = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, tint), c128), 8);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
    __m128i src = _mm_or_si128(_mm_and_si128(t, rgbMask), alpha255);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
    x = _mm_add_epi16(x, c128);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  Color32* d = s.dst;
  int i = 0;
  alignas(16) uint32_t t00[4], t10[4], t01[4], t11[4];
  for (; i + 4 <= s.count; i += 4) {
    __m128i vx = _mm_add_epi32(_mm_set1_epi32(fx), step), vy = _mm_add_epi32(_mm_set1_epi32(fy), stepY);
    for (int k = 0; k < 4; ++k) {
      int ix = (fx + k * dfx) >> 16, iy = (fy + k * dfy) >> 16;
      const uint32_t* row = texels + static_cast<ptrdiff_t>(iy) * W + ix;
      t00[k] = row[0];
      t10[k] = row[1];
      t01[k] = row[W];
      t11[k] = row[W + 1];
    }
    fx += 4 * dfx;
    fy += 4 * dfy;
    __m128i wxLo, wxHi, wyLo, wyHi;
    spread(_mm_and_si128(_mm_srli_epi32(vx, 8), mask8), wxLo, wxHi);
    spread(_mm_and_si128(_mm_srli_epi32(vy, 8), mask8), wyLo, wyHi);
    __m128i A = _mm_load_si128(reinterpret_cast<const __m128i*>(t00)), B = _mm_load_si128(reinterpret_cast<const __m128i*>(t10));
    __m128i C = _mm_load_si128(reinterpret_cast<const __m128i*>(t01)), D = _mm_load_si128(reinterpret_cast<const __m128i*>(t11));
    __m128i lo = lerp(lerp(_mm_unpacklo_epi8(A, zero), _mm_unpacklo_epi8(B, zero), wxLo),
                      lerp(_mm_unpacklo_epi8(C, zero), _mm_unpacklo_epi8(D, zero), wxLo), wyLo);
    __m128i hi = lerp(lerp(_mm_unpackhi_epi8(A, zero), _mm_unpackhi_epi8(B, zero), wxHi),
                      lerp(_mm_unpackhi_epi8(C, zero), _mm_unpackhi_epi8(D, zero), wxHi), wyHi);
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i out = _mm_packus_epi16(shade(lo, _mm_unpacklo_epi8(dst, zero)), shade(hi, _mm_unpackhi_epi8(dst, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  if (i < s.count) {
    ShaderSpan rest = s;
    rest.dst = s.dst + i;
    rest.count = s.count - i;
    rest.x = s.x + i;
    rest.u = s.u + s.du * i;
    rest.v = s.v + s.dv * i;
    DefaultLoop<true, false, true>(rest);
  }
}
#endif

// The run [first, last] of pixels whose samples stay inside the clamp rectangle (with the right
// and upper neighbour for bilinear), so that they may index without clamping. Coordinates are
// linear along the span; the margin covers the fixed-point stepping error. first > last: none.
void InteriorRange(const ShaderSpan& s, bool bilinear, int& first, int& last) {
  const int W = s.mainTex->width(), H = s.mainTex->height();
  const double off = bilinear ? 0.5 : 0.0, reach = bilinear ? 1.0 : 0.0;
  const double eps = 1.0 / 256.0 + s.count / 65536.0;
  first = 0;
  last = s.count - 1;
  auto cut = [&](double c0, double dc, double lo, double hi) {
    // lo <= c0 + i dc <= hi
    if (!std::isfinite(c0) || !std::isfinite(dc)) { last = -1; return; }
    if (dc == 0) {
      if (c0 < lo || c0 > hi) last = -1;
      return;
    }
    double a = (lo - c0) / dc, b = (hi - c0) / dc;
    if (dc < 0) std::swap(a, b);
    first = std::max(first, static_cast<int>(std::ceil(std::max(a, -1e9))));
    last = std::min(last, static_cast<int>(std::floor(std::min(b, 1e9))));
  };
  cut(static_cast<double>(s.u) * W - off, static_cast<double>(s.du) * W, s.texX0 + eps, s.texX1 - reach - eps * 2);
  cut(static_cast<double>(s.v) * H - off, static_cast<double>(s.dv) * H, s.texY0 + eps, s.texY1 - reach - eps * 2);
}

ShaderSpan SubSpan(const ShaderSpan& s, int from, int count) {
  ShaderSpan r = s;
  r.dst = s.dst + from;
  r.count = count;
  r.x = s.x + from;
  r.u = s.u + s.du * from;
  r.v = s.v + s.dv * from;
  if (s.colorVaries) r.color = s.color + s.dcolor * static_cast<float>(from);
  return r;
}

template <bool Bilinear, bool VaryColor>
void RunSpan(const ShaderSpan& s) {
  int first, last;
  InteriorRange(s, Bilinear, first, last);
  if (first > last) {
    DefaultLoop<Bilinear, VaryColor, false>(s);
    return;
  }
  if (first > 0) DefaultLoop<Bilinear, VaryColor, false>(SubSpan(s, 0, first));
  ShaderSpan mid = SubSpan(s, first, last - first + 1);
#if defined(__SSE2__)
  if constexpr (Bilinear && !VaryColor) InteriorBilinearSSE2(mid);
  else DefaultLoop<Bilinear, VaryColor, true>(mid);
#else
  DefaultLoop<Bilinear, VaryColor, true>(mid);
#endif
  if (last + 1 < s.count) DefaultLoop<Bilinear, VaryColor, false>(SubSpan(s, last + 1, s.count - last - 1));
}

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
    if (s.colorVaries) c = c + s.dcolor;
  }
}
}  // namespace

void SpritesDefaultSpan(const ShaderSpan& s) {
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
  auto& slot = t.byName[name];
  // Replacing keeps the Shader object, so pointers handed out earlier stay valid.
  if (slot) slot->routine_ = routine;
  else slot = std::make_unique<Shader>(name, routine);
  return true;
}

const Shader* Shader::Default() {
  static const Shader* def = [] {
    Register("Sprites/Default", SpritesDefaultSpan);
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    return t.byName["Sprites/Default"].get();
  }();
  return def;
}

const Shader* Shader::Find(const std::string& name) {
  const Shader* def = Default();
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.byName.find(name);
  if (it != t.byName.end()) return it->second.get();
  if (t.warned.insert(name).second)
    Debug::LogWarning("Shader '" + name + "' is not registered; drawing with Sprites/Default");
  return def;
}

bool Shader::Exists(const std::string& name) {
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
  for (auto& [n, s] : t.byName) out.push_back(n);
  return out;
}

}  // namespace kiln

KILN_REGISTER_SHADER("UI/Default", kiln::SpritesDefaultSpan)
KILN_REGISTER_SHADER("Unlit/Transparent", kiln::SpritesDefaultSpan)
KILN_REGISTER_SHADER("Sprites/Diffuse", kiln::SpritesDefaultSpan)
