#include "engine/render/font_check.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kiln {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct Table {
  uint32_t offset = 0, length = 0;
  bool found = false;
};

bool Fits(uint64_t offset, uint64_t length, size_t size) { return offset <= size && length <= size - offset; }

// What the check of one glyph found: its points (its components' added up) and how deep its
// components nest; -1 points for a damaged glyph.
struct GlyphFacts {
  int64_t points = -2;  // -2: not yet checked, -3: being checked (a cycle when met again)
  int depth = 0;
};

// The font library follows components without a limit and copies their points for every use:
// deeper nesting or more points than these is refused.
constexpr int kMaxComponentDepth = 8;
constexpr int64_t kMaxGlyphPoints = 1 << 16;

// One glyph's outline data holds all that its header promises: contour ends, instructions,
// flags and coordinates, or components that name sound glyphs of the font.
class GlyphCheck {
 public:
  GlyphCheck(const uint8_t* glyf, const std::vector<uint64_t>& loca) : glyf_(glyf), loca_(loca), facts_(loca.size()) {}

  bool Sound(uint32_t g) { return Check(g, 0).points >= 0; }

 private:
  GlyphFacts Check(uint32_t g, int level) {
    if (level > kMaxComponentDepth) return {-1, 0};
    GlyphFacts& f = facts_[g];
    if (f.points == -3) return {-1, 0};
    if (f.points != -2) return f;
    f.points = -3;
    GlyphFacts r = Read(g, level);
    facts_[g] = r;
    return r;
  }

  GlyphFacts Read(uint32_t gi, int level) {
    const GlyphFacts bad{-1, 0};
    uint64_t start = loca_[gi], len = loca_[gi + 1] - start;
    if (len == 0) return {0, 0};
    if (len < 10) return bad;
    const uint8_t* g = glyf_ + start;
    int16_t contours = static_cast<int16_t>(U16(g));
    if (contours >= 0) {
      uint64_t at = 10 + 2 * uint64_t(contours);
      if (at + 2 > len) return bad;
      uint32_t points = 0, last = 0;
      for (int c = 0; c < contours; ++c) {
        uint32_t e = U16(g + 10 + 2 * c);
        if (c > 0 && e < last) return bad;
        last = e;
        points = e + 1;
      }
      at += 2 + U16(g + at);  // instructions
      uint64_t xBytes = 0, yBytes = 0;
      for (uint32_t p = 0; p < points;) {
        if (at >= len) return bad;
        uint8_t flag = g[at++];
        uint32_t repeat = 1;
        if (flag & 8) {
          if (at >= len) return bad;
          repeat += g[at++];
        }
        xBytes += uint64_t(repeat) * ((flag & 2) ? 1 : (flag & 16) ? 0 : 2);
        yBytes += uint64_t(repeat) * ((flag & 4) ? 1 : (flag & 32) ? 0 : 2);
        p += repeat;
      }
      if (at + xBytes + yBytes > len) return bad;
      return {int64_t(points) + 2 * contours, 0};
    }
    GlyphFacts sum{0, 0};
    uint64_t at = 10;
    for (;;) {
      if (at + 4 > len) return bad;
      uint16_t flags = U16(g + at), index = U16(g + at + 2);
      if (index + 1 >= loca_.size()) return bad;
      // Components placed by matching points (no x/y offsets) are not supported by the font
      // library, which stops the program on them.
      if (!(flags & 2)) return bad;
      GlyphFacts part = Check(index, level + 1);
      if (part.points < 0) return bad;
      sum.points += part.points;
      sum.depth = std::max(sum.depth, part.depth + 1);
      if (sum.points > kMaxGlyphPoints || sum.depth > kMaxComponentDepth) return bad;
      at += 4 + ((flags & 1) ? 4 : 2);
      if (flags & 8) at += 2;
      else if (flags & 0x40) at += 4;
      else if (flags & 0x80) at += 8;
      if (at > len) return bad;
      if (!(flags & 0x20)) return sum;
    }
  }

  const uint8_t* glyf_;
  const std::vector<uint64_t>& loca_;
  std::vector<GlyphFacts> facts_;
};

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
  uint16_t unitsPerEm = U16(data + head.offset + 18);
  if (unitsPerEm < 16 || unitsPerEm > 16384) { error = "bad units per em"; return -1; }

  // Glyph locations: every entry of loca inside glyf, in order.
  uint32_t glyphs = U16(data + maxp.offset + 4);
  int longLoca = static_cast<int16_t>(U16(data + head.offset + 50));
  if (longLoca != 0 && longLoca != 1) { error = "bad glyph location format"; return -1; }
  uint64_t entry = longLoca ? 4 : 2;
  if (uint64_t(glyphs + 1) * entry > loca.length) { error = "glyph locations outside their table"; return -1; }
  std::vector<uint64_t> starts(glyphs + 1);
  uint64_t previous = 0;
  for (uint32_t g = 0; g <= glyphs; ++g) {
    const uint8_t* p = data + loca.offset + g * entry;
    uint64_t at = longLoca ? U32(p) : uint64_t(U16(p)) * 2;
    if (at < previous || at > glyf.length) { error = "glyph outside the glyph table"; return -1; }
    starts[g] = previous = at;
  }
  GlyphCheck check(data + glyf.offset, starts);
  for (uint32_t g = 0; g < glyphs; ++g)
    if (!check.Sound(g)) {
      error = "glyph " + std::to_string(g) + " is damaged";
      return -1;
    }
  // Horizontal metrics: the long entries and the side bearings that follow them.
  uint32_t metrics = U16(data + hhea.offset + 34);
  uint64_t metricBytes = uint64_t(metrics) * 4 + (glyphs > metrics ? uint64_t(glyphs - metrics) * 2 : 0);
  if (metrics == 0 || metricBytes > hmtx.length) { error = "metrics outside their table"; return -1; }

  // Character maps: every subtable header inside cmap, with its declared length.
  uint32_t maps = U16(data + cmap.offset + 2);
  if (4 + uint64_t(maps) * 8 > cmap.length) { error = "character maps outside their table"; return -1; }
  int chosen = -1;  // format of the map the library takes: the last Unicode one
  for (uint32_t m = 0; m < maps; ++m) {
    uint16_t platform = U16(data + cmap.offset + 4 + m * 8), encoding = U16(data + cmap.offset + 4 + m * 8 + 2);
    uint32_t sub = U32(data + cmap.offset + 4 + m * 8 + 4);
    if (!Fits(sub, 4, cmap.length)) { error = "character map outside its table"; return -1; }
    const uint8_t* s = data + cmap.offset + sub;
    uint16_t format = U16(s);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = format;
    uint64_t length = format >= 8 ? (Fits(sub, 8, cmap.length) ? U32(s + 4) : ~0ull) : U16(s + 2);
    if (!Fits(sub, length, cmap.length)) { error = "character map longer than its table"; return -1; }
    if (format == 4) {
      // Four arrays of segCount entries after a 14-byte header and before the glyph ids.
      if (length < 14) { error = "character map too short"; return -1; }
      uint64_t segments = U16(s + 6) / 2;
      if (segments == 0 || 16 + segments * 8 > length) { error = "character map segments outside it"; return -1; }
      // The library's binary search trusts the search fields and the order of the segments.
      uint64_t range = 2;
      int selector = 0;
      while (range * 2 <= segments * 2) {
        range *= 2;
        ++selector;
      }
      if (U16(s + 8) != range || U16(s + 10) != selector || U16(s + 12) != segments * 2 - range ||
          U16(s + 14 + 2 * (segments - 1)) != 0xFFFF) {
        error = "character map search fields do not match";
        return -1;
      }
      for (uint64_t k = 1; k < segments; ++k)
        if (U16(s + 14 + 2 * k) <= U16(s + 14 + 2 * (k - 1))) { error = "character map out of order"; return -1; }
      // Segments that index the glyph id array must stay inside the subtable.
      for (uint64_t k = 0; k < segments; ++k) {
        uint64_t endCode = U16(s + 14 + 2 * k), startCode = U16(s + 16 + 2 * segments + 2 * k);
        uint64_t rangePos = 16 + 6 * segments + 2 * k, range = U16(s + rangePos);
        if (range == 0) continue;
        if (endCode < startCode || rangePos + range + (endCode - startCode) * 2 + 2 > length) {
          error = "character map glyph ids outside it";
          return -1;
        }
      }
    } else if (format == 12 || format == 13) {
      if (length < 16 || 16 + uint64_t(U32(s + 12)) * 12 > length) { error = "character map groups outside it"; return -1; }
    } else if (format == 6) {
      if (length < 10 || 10 + uint64_t(U16(s + 8)) * 2 > length) { error = "character map outside it"; return -1; }
    } else if (format == 0) {
      if (length < 262) { error = "character map too short"; return -1; }
    } else if (format != 14) {
      error = "character map of format " + std::to_string(format);  // the library cannot read it
      return -1;
    }
  }
  if (chosen != 0 && chosen != 4 && chosen != 6 && chosen != 12 && chosen != 13) {
    error = "no character map the library can read";
    return -1;
  }
  if (kern.found) {
    // The library reads the first subtable's pair list.
    const uint8_t* k = data + kern.offset;
    if (kern.length < 4) { error = "kerning table too short"; return -1; }
    if (U16(k + 2) >= 1 && (kern.length < 18 || 18 + uint64_t(U16(k + 10)) * 6 > kern.length)) {
      error = "kerning pairs outside their table";
      return -1;
    }
  }
  return static_cast<int>(start);
}

}  // namespace kiln
