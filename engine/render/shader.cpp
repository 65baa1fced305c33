#include "engine/render/shader.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/platform/debug.h"
#include "engine/render/pixel_ops.h"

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

template <bool Bilinear, bool VaryColor>
void DefaultLoop(const ShaderSpan& s) {
  const Texture& tex = *s.mainTex;
  const int W = tex.width(), H = tex.height();
  const auto* texels = reinterpret_cast<const uint32_t*>(tex.pixels());
  // Texel coordinates, offset by half a texel so that integer parts index the lower-left texel.
  int fx = ToFixed(s.u * W - 0.5f), fy = ToFixed(s.v * H - 0.5f);
  const int dfx = ToFixed(s.du * W), dfy = ToFixed(s.dv * H);
  const int x0 = s.texX0, y0 = s.texY0, x1 = s.texX1, y1 = s.texY1;
  uint32_t tr = ToTint(s.color.r), tg = ToTint(s.color.g), tb = ToTint(s.color.b), ta = ToTint(s.color.a);
  // Varying tint in 8.16 fixed point (0..256 scale).
  int cr = 0, cg = 0, cb = 0, ca = 0, dcr = 0, dcg = 0, dcb = 0, dca = 0;
  if constexpr (VaryColor) {
    cr = ToFixed(s.color.r * 256.0f); cg = ToFixed(s.color.g * 256.0f);
    cb = ToFixed(s.color.b * 256.0f); ca = ToFixed(s.color.a * 256.0f);
    dcr = ToFixed(s.dcolor.r * 256.0f); dcg = ToFixed(s.dcolor.g * 256.0f);
    dcb = ToFixed(s.dcolor.b * 256.0f); dca = ToFixed(s.dcolor.a * 256.0f);
  }
  Color32* d = s.dst;
  for (int i = 0; i < s.count; ++i) {
    uint32_t t = Bilinear ? pixel::FetchBilinear(texels, W, fx, fy, x0, y0, x1, y1)
                          : pixel::FetchPoint(texels, W, fx, fy, x0, y0, x1, y1);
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
    if (a == 0) { ++d; continue; }
    uint32_t r = ((t & 0xFF) * tr + 128) >> 8, g = (((t >> 8) & 0xFF) * tg + 128) >> 8;
    uint32_t b = (((t >> 16) & 0xFF) * tb + 128) >> 8;
    pixel::BlendOver(*d, r, g, b, a);
    ++d;
  }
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
    if (bilinear) DefaultLoop<true, true>(s); else DefaultLoop<false, true>(s);
  } else {
    if (bilinear) DefaultLoop<true, false>(s); else DefaultLoop<false, false>(s);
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
