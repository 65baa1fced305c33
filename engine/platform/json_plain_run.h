#pragma once
// The length of the run of bytes at the start of a text that a JSON string holds as they are:
// printable ASCII other than the double quote and the backslash. Eight bytes are tested at a
// time (plain integer arithmetic, so every processor takes the same path); writers of JSON
// strings copy such a run in one piece and look at the byte after it on its own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kiln {

// A high bit set in the byte of every control character, byte past ASCII, double quote or
// backslash of the eight bytes in `x` (bytes above such a byte may be marked as well, so only
// "none marked" is exact).
inline uint64_t JsonSpecialBytes(uint64_t x) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  uint64_t quote = x ^ (ones * '"'), backslash = x ^ (ones * '\\');
  return (((x - ones * 0x20) & ~x) | x | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & highs;
}

inline size_t JsonPlainRun(const char* text, size_t size) {
  size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    uint64_t x;
    std::memcpy(&x, text + at, 8);
    if (JsonSpecialBytes(x)) break;
  }
  if (at + 8 > size && at < size && size >= 8) {
    // The last few bytes, in the block of the last eight (which overlaps the ones tested).
    uint64_t x;
    std::memcpy(&x, text + size - 8, 8);
    if (!JsonSpecialBytes(x)) return size;
  }
  while (at < size) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
    ++at;
  }
  return at;
}

// Appends the JSON escape of an ASCII byte that ends a plain run (a control character, the
// double quote or the backslash): the short forms where JSON has them, else \u00xx.
inline void AppendJsonEscape(std::string& out, unsigned char c) {
  static constexpr char hex[] = "0123456789abcdef";
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\f': out += "\\f"; break;
    case '\r': out += "\\r"; break;
    default:
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
  }
}

}  // namespace kiln
