// Font: a TrueType font read through stb_truetype, with a cache of rasterised glyphs per pixel
// size. DejaVu Sans (regular and bold) is the default font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/field_context.h"
#include "engine/data/json.h"

namespace kiln {

struct Glyph {
  int width = 0, height = 0;  // coverage bitmap size
  int left = 0;               // bitmap's left edge from the pen position, pixels
  int top = 0;                // bitmap's top edge above the baseline, pixels
  float advance = 0;          // pen advance, pixels
  std::vector<uint8_t> coverage;  // rows from the TOP, width * height bytes
};

class Font {
 public:
  // Reads a .ttf file; on failure the font is empty (draws nothing) and one line is logged.
  static std::shared_ptr<Font> LoadFromFile(const std::string& path);
  // The same from the bytes of a font file; `name` names it in log lines.
  static std::shared_ptr<Font> LoadFromMemory(const std::string& name, std::vector<uint8_t> bytes);
  // DejaVu Sans or DejaVu Sans Bold, loaded once.
  static std::shared_ptr<Font> Default(bool bold = false);
  static const char* DefaultPath(bool bold);

  // Scene-file form: a .ttf path under the data folder (absolute paths as they are), or
  // "DejaVuSans" / "DejaVuSans-Bold" for the defaults. A file that does not load logs a line and
  // gives the default font.
  static std::shared_ptr<Font> FromAssetJson(const Json& j, FieldContext& ctx);
  Json ToAssetJson() const;
  std::string assetPath;

  ~Font();
  bool valid() const { return valid_; }
  std::string name;

  // Glyph of a code point at a size (the em size in pixels, 1..1024). Missing glyphs give the
  // font's missing-glyph box.
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  float Kerning(uint32_t left, uint32_t right, int pixelSize) const;
  float Ascent(int pixelSize) const;    // above the baseline, positive
  float Descent(int pixelSize) const;   // below the baseline, positive
  float LineHeight(int pixelSize) const;

 private:
  Font() = default;
  float Scale(int pixelSize) const;
  void Init(std::vector<uint8_t> bytes, const std::string& where);
  bool OutlineInsideBox(int glyphIndex) const;
  struct Impl;
  std::vector<uint8_t> data_;
  std::unique_ptr<Impl> impl_;
  bool valid_ = false;
  bool outlineWarned_ = false;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<uint64_t, Glyph> cache_;
};

}  // namespace kiln
