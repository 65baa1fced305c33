// Writes small shared-object files of the earlier edition for the import tests: a header, a
// name, then records of inline or referenced keys and values, sized as the format states.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace VellumTest {

// Builds the file in memory through chained calls: each one appends to body_ and returns the
// writer, and Bytes then puts the header and name in front. Bytes leaves body_ as it is, so more
// records can follow.
class SolWriter {
 public:
  // Seven bits per byte, high bit set while more follow; a fourth byte carries eight, 29 bits in
  // all. 300 becomes 0x82 0x2C. Bits above the 29th are lost.
  static std::vector<uint8_t> U29(uint32_t v) {
    std::vector<uint8_t> b;
    if (v < 0x80) b = {static_cast<uint8_t>(v)};
    else if (v < 0x4000) b = {static_cast<uint8_t>(v >> 7 | 0x80), static_cast<uint8_t>(v & 0x7F)};
    else if (v < 0x200000) b = {static_cast<uint8_t>(v >> 14 | 0x80), static_cast<uint8_t>((v >> 7) | 0x80), static_cast<uint8_t>(v & 0x7F)};
    else b = {static_cast<uint8_t>(v >> 22 | 0x80), static_cast<uint8_t>((v >> 15) | 0x80), static_cast<uint8_t>((v >> 8) | 0x80), static_cast<uint8_t>(v)};
    return b;
  }
  SolWriter& Key(const std::string& k) { return Str(k); }
  // A low bit of 0 marks a reference, 1 an inline length: index 3 is sent as 6, "game" as 9. The
  // writer keeps no string table, so the caller counts indices.
  SolWriter& KeyRef(uint32_t index) { return Raw(U29(index << 1)); }
  SolWriter& Str(const std::string& s) {
    Raw(U29(static_cast<uint32_t>(s.size()) << 1 | 1));
    body_.insert(body_.end(), s.begin(), s.end());
    return *this;
  }
  SolWriter& Bool(const std::string& k, bool v) { return Key(k).Byte(v ? 3 : 2).Byte(0); }
  SolWriter& Int(const std::string& k, uint32_t v29) { Key(k).Byte(4); return Raw(U29(v29)).Byte(0); }
  SolWriter& Double(const std::string& k, double d) {
    Key(k).Byte(5);
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // Most significant byte first, whatever the host's byte order.
    for (int i = 7; i >= 0; --i) Byte(static_cast<uint8_t>(bits >> (i * 8)));
    return Byte(0);
  }
  SolWriter& String(const std::string& k, const std::string& v) { Key(k).Byte(6).Str(v); return Byte(0); }
  SolWriter& StringRef(const std::string& k, uint32_t index) { Key(k).Byte(6).Raw(U29(index << 1)); return Byte(0); }
  SolWriter& Byte(uint8_t b) { body_.push_back(b); return *this; }
  SolWriter& Raw(const std::vector<uint8_t>& b) { body_.insert(body_.end(), b.begin(), b.end()); return *this; }

  std::vector<uint8_t> Bytes(const std::string& name = "game") const {
    std::vector<uint8_t> rest = {'T', 'C', 'S', 'O', 0, 4, 0, 0, 0, 0};
    rest.push_back(static_cast<uint8_t>(name.size() >> 8));
    rest.push_back(static_cast<uint8_t>(name.size()));
    rest.insert(rest.end(), name.begin(), name.end());
    rest.insert(rest.end(), {0, 0, 0, 3});
    rest.insert(rest.end(), body_.begin(), body_.end());
    std::vector<uint8_t> out = {0x00, 0xBF};
    // Counts only what follows the length field: 20 for "game" without records.
    uint32_t n = static_cast<uint32_t>(rest.size());
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(n >> (i * 8)));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }

 private:
  std::vector<uint8_t> body_;
};

}  // namespace VellumTest
