/*
 * Loads TrueType fonts through stb_truetype and rasterises glyphs on demand. Each load path ends
 * in Init, which checks the file's tables before the library parses them, because the library
 * trusts what it reads. A font that fails stays usable but empty: its metrics are 0 and its glyphs
 * blank. GetGlyph fills a cache per font that is never trimmed, and the metric functions convert
 * font units to pixels through Scale.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <stb_truetype.h>

#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/render/font_check.h"
#include "engine/render/texture_assets.h"

namespace kiln {

struct Font::Impl {
  stbtt_fontinfo info{};
};

Font::~Font() = default;

const char* Font::DefaultPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path) {
  std::shared_ptr<Font> f(new Font());
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // base name.
  std::string base = path.substr(path.find_last_of('/') + 1);
  f->name = base.substr(0, base.find_last_of('.'));
  f->impl_ = std::make_unique<Impl>();
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    Debug::LogError("Font: cannot open '" + path + "'; texts in it will not show");
    return f;
  }
  f->Init(std::vector<uint8_t>(bytes.begin(), bytes.end()), path);
  return f;
}

std::shared_ptr<Font> Font::LoadFromMemory(const std::string& name, std::vector<uint8_t> bytes) {
  std::shared_ptr<Font> f(new Font());
  f->name = name;
  f->impl_ = std::make_unique<Impl>();
  f->Init(std::move(bytes), name);
  return f;
}

void Font::Init(std::vector<uint8_t> bytes, const std::string& where) {
  // The library keeps a pointer into these bytes rather than a copy, so data_ must stay unchanged
  // as long as the font is in use.
  data_ = std::move(bytes);
  std::string error;
  int offset = CheckedFontOffset(data_.data(), data_.size(), error);
  // An offset of -1 comes with a reason in error; "rejected" covers a file that passed the check
  // but not the library.
  if (offset < 0 || !stbtt_InitFont(&impl_->info, data_.data(), offset)) {
    Debug::LogError("Font: '" + where + "' is not a usable TrueType font (" + (error.empty() ? "rejected" : error) +
                    "); texts in it will not show");
    data_.clear();
    return;
  }
  stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
  valid_ = true;
}

std::shared_ptr<Font> Font::FromAssetJson(const Json& j, FieldContext& ctx) {
  if (!j.is_string()) {
    ctx.Warn("a font is a path");
    return Default(false);
  }
  std::string path = j.get<std::string>();
  if (path == "DejaVuSans") return Default(false);
  if (path == "DejaVuSans-Bold") return Default(true);
  // Weak pointers let users of one file share a font without keeping it loaded; once the last one
  // lets go, the next request reads the file again.
  static std::map<std::string, std::weak_ptr<Font>> cache;
  std::string full = TextureAssets::Resolve(path);
  if (auto f = cache[full].lock()) return f;
  auto f = LoadFromFile(full);
  // A failed font is not cached, so the next request tries the file again.
  if (!f->valid()) return Default(false);
  f->assetPath = path;
  cache[full] = f;
  return f;
}

Json Font::ToAssetJson() const {
  if (!assetPath.empty()) return assetPath;
  // The default fonts carry no assetPath; their name, taken from the file name, tells bold from
  // regular.
  return name == "DejaVuSans-Bold" ? "DejaVuSans-Bold" : "DejaVuSans";
}

std::shared_ptr<Font> Font::Default(bool bold) {
  // The first call loads both fonts, whichever is asked for.
  static std::shared_ptr<Font> regular = LoadFromFile(DefaultPath(false));
  static std::shared_ptr<Font> boldFont = LoadFromFile(DefaultPath(true));
  return bold ? boldFont : regular;
}

float Font::Scale(int px) const {
  if (!valid_) return 0;
  // Pixels per font unit: at 32 pixels, a font of 2048 units per em gives 1/64.
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(std::clamp(px, 1, 1024)));
}

float Font::Ascent(int px) const { return ascent_ * Scale(px); }
// The font stores its descent as a negative number, hence the sign change here and the subtraction
// in LineHeight.
float Font::Descent(int px) const { return -descent_ * Scale(px); }
float Font::LineHeight(int px) const { return (ascent_ - descent_ + lineGap_) * Scale(px); }

float Font::Kerning(uint32_t a, uint32_t b, int px) const {
  if (!valid_) return 0;
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * Scale(px);
}

bool Font::OutlineInsideBox(int index) const {
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  if (!stbtt_GetGlyphBox(&impl_->info, index, &bx0, &by0, &bx1, &by1)) return true;  // no outline
  stbtt_vertex* v = nullptr;
  int n = stbtt_GetGlyphShape(&impl_->info, index, &v);
  bool inside = true;
  // Allows one font unit of slack around the box. Curve control points are tested as well as end
  // points.
  auto in = [&](int x, int y) { return x >= bx0 - 1 && x <= bx1 + 1 && y >= by0 - 1 && y <= by1 + 1; };
  for (int i = 0; i < n && inside; ++i) {
    inside = in(v[i].x, v[i].y);
    if (inside && (v[i].type == STBTT_vcurve || v[i].type == STBTT_vcubic)) inside = in(v[i].cx, v[i].cy);
    if (inside && v[i].type == STBTT_vcubic) inside = in(v[i].cx1, v[i].cy1);
  }
  stbtt_FreeShape(&impl_->info, v);
  return inside;
}

const Glyph& Font::GetGlyph(uint32_t cp, int px) {
  px = std::clamp(px, 1, 1024);
  // The clamped size fits in the low 16 bits, so keys cannot collide: code point 65 at 32 pixels
  // gives 65 * 65536 + 32 = 4259872.
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(px);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  Glyph g;
  if (valid_) {
    float scale = Scale(px);
    int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    // A character map may name a glyph the font does not have: the missing glyph instead.
    if (index < 0 || index >= impl_->info.numGlyphs) index = 0;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
    g.advance = adv * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
    // A damaged glyph header can give any box: one beyond a sane size draws nothing.
    constexpr int64_t kLimit = 1 << 20;
    bool sane = std::abs(int64_t(x0)) < kLimit && std::abs(int64_t(x1)) < kLimit && std::abs(int64_t(y0)) < kLimit &&
                std::abs(int64_t(y1)) < kLimit && int64_t(x1) - x0 <= 4096 && int64_t(y1) - y0 <= 4096;
    if (!sane) x0 = y0 = x1 = y1 = 0;
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.left = x0;
    // The library's y runs downwards from the baseline, so y0 = -12 means a top edge 12 pixels
    // above it.
    g.top = -y0;
    // The font library's rasterizer stops the program on outline points outside the glyph's
    // box (a damaged or hostile font): such a glyph draws nothing.
    if (g.width > 0 && g.height > 0 && !OutlineInsideBox(index)) {
      if (!outlineWarned_) {
        outlineWarned_ = true;
        Debug::LogWarning("Font: glyph outlines outside their boxes are not drawn");
      }
      // Only the bitmap goes; the advance stays, so the text around it keeps its spacing.
      g.width = g.height = 0;
    }
    if (g.width > 0 && g.height > 0) {
      g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
      stbtt_MakeGlyphBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, scale, scale, index);
    }
  }
  // Blank results are cached too, so a bad glyph is examined once per size. References into an
  // unordered_map survive later insertions, so returned glyphs stay valid while the font lives.
  return cache_.emplace(key, std::move(g)).first->second;
}

}  // namespace kiln
