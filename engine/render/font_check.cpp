#include "engine/render/font_check.h"

#include <cstring>

namespace kiln {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct Table {
  uint32_t offset = 0, length = 0;
  bool found = false;
};

bool Fits(uint64_t offset, uint64_t length, size_t size) { return offset <= size && length <= size - offset; }

}  // namespace

int CheckedFontOffset(const uint8_t* data, size_t size, std::string& error) {
  if (!data || size < 12) { error = "file too short"; return -1; }
  size_t start = 0;
  if (std::memcmp(data, "ttcf", 4) == 0) {
    if (size < 16 || U32(data + 8) == 0) { error = "empty font collection"; return -1; }
    start = U32(data + 12);
    if (!Fits(start, 12, size)) { error = "font collection entry outside the file"; return -1; }
  }
  const uint8_t* font = data + start;
  uint32_t version = U32(font);
  if (version != 0x00010000 && std::memcmp(font, "true", 4) != 0) { error = "not a TrueType outline font"; return -1; }
  uint16_t count = U16(font + 4);
  if (count == 0 || !Fits(start + 12, uint64_t(count) * 16, size)) { error = "table directory outside the file"; return -1; }

  const char* const names[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp", "kern"};
  Table tables[8];
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* rec = font + 12 + size_t(i) * 16;
    uint32_t offset = U32(rec + 8), length = U32(rec + 12);
    if (!Fits(offset, length, size)) { error = "table outside the file"; return -1; }
    for (int t = 0; t < 8; ++t)
      if (std::memcmp(rec, names[t], 4) == 0) tables[t] = {offset, length, true};
  }
  const Table &cmap = tables[0], &head = tables[1], &hhea = tables[2], &hmtx = tables[3], &loca = tables[4],
              &glyf = tables[5], &maxp = tables[6], &kern = tables[7];
  for (int t = 0; t < 7; ++t)
    if (!tables[t].found) { error = std::string("no ") + names[t] + " table"; return -1; }
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4) { error = "table too short"; return -1; }

  // Glyph locations: every entry of loca inside glyf, in order.
  uint32_t glyphs = U16(data + maxp.offset + 4);
  int longLoca = static_cast<int16_t>(U16(data + head.offset + 50));
  if (longLoca != 0 && longLoca != 1) { error = "bad glyph location format"; return -1; }
  uint64_t entry = longLoca ? 4 : 2;
  if (uint64_t(glyphs + 1) * entry > loca.length) { error = "glyph locations outside their table"; return -1; }
  uint64_t previous = 0;
  for (uint32_t g = 0; g <= glyphs; ++g) {
    const uint8_t* p = data + loca.offset + g * entry;
    uint64_t at = longLoca ? U32(p) : uint64_t(U16(p)) * 2;
    if (at < previous || at > glyf.length) { error = "glyph outside the glyph table"; return -1; }
    previous = at;
  }
  // Horizontal metrics: the long entries and the side bearings that follow them.
  uint32_t metrics = U16(data + hhea.offset + 34);
  if (uint64_t(metrics) * 4 > hmtx.length || metrics == 0) { error = "metrics outside their table"; return -1; }

  // Character maps: every subtable header inside cmap, with its declared length.
  uint32_t maps = U16(data + cmap.offset + 2);
  if (4 + uint64_t(maps) * 8 > cmap.length) { error = "character maps outside their table"; return -1; }
  for (uint32_t m = 0; m < maps; ++m) {
    uint32_t sub = U32(data + cmap.offset + 4 + m * 8 + 4);
    if (!Fits(sub, 4, cmap.length)) { error = "character map outside its table"; return -1; }
    const uint8_t* s = data + cmap.offset + sub;
    uint16_t format = U16(s);
    uint64_t length = format >= 8 ? (Fits(sub, 8, cmap.length) ? U32(s + 4) : ~0ull) : U16(s + 2);
    if (!Fits(sub, length, cmap.length)) { error = "character map longer than its table"; return -1; }
    if (format == 4) {
      // Four arrays of segCount entries after a 14-byte header and before the glyph ids.
      if (length < 14) { error = "character map too short"; return -1; }
      uint64_t segments = U16(s + 6) / 2;
      if (16 + segments * 8 > length) { error = "character map segments outside it"; return -1; }
    }
  }
  if (kern.found && kern.length < 4) { error = "kerning table too short"; return -1; }
  return static_cast<int>(start);
}

}  // namespace kiln
