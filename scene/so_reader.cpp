/*
 * Loads a file whole and decodes numbers and strings from it at a moving position. Each read gets
 * its bytes cleared by Has first; one refusal sets failed_, which is never cleared, so later reads
 * return 0 or an empty string without moving pos. A caller can therefore decode a run of values
 * and test failed() once at the end.
 */
#include "scene/so_reader.h"

#include <cstring>
#include <fstream>

namespace Vellum {

SOReader::SOReader(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return;
  std::streamoff size = in.tellg();
  // An oversized file counts as opened and failed, while a missing one sets neither flag, so the
  // caller can tell them apart.
  if (size < 0 || static_cast<uint64_t>(size) > MAX_FILE_BYTES) {
    opened_ = true;
    failed_ = true;
    return;
  }
  file_data.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(file_data.data()), size)) {
    file_data.clear();
    failed_ = true;
  }
  opened_ = true;
}

bool SOReader::Has(size_t n) {
  // The subtraction comes after the range test on pos and so cannot wrap, as pos + n might for a
  // huge n.
  if (failed_ || pos < 0 || static_cast<size_t>(pos) > file_data.size() || file_data.size() - static_cast<size_t>(pos) < n) {
    failed_ = true;
    return false;
  }
  return true;
}

uint8_t SOReader::Read8() {
  if (!Has(1)) return 0;
  return file_data[static_cast<size_t>(pos++)];
}

uint16_t SOReader::Read16() {
  if (!Has(2)) return 0;
  uint16_t v = static_cast<uint16_t>(file_data[pos] << 8 | file_data[pos + 1]);
  pos += 2;
  return v;
}

uint32_t SOReader::Read32() {
  if (!Has(4)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | file_data[static_cast<size_t>(pos + i)];
  pos += 4;
  return v;
}

int32_t SOReader::ReadCompressedInt() {
  uint32_t v = 0;
  for (int i = 0; i < 3; ++i) {
    uint8_t b = Read8();
    if (failed_) return 0;
    // The bytes 0x81 0x00 give 1, then 1 << 7 | 0 = 128.
    v = v << 7 | (b & 0x7F);
    if (!(b & 0x80)) return static_cast<int32_t>(v);
  }
  uint8_t b = Read8();
  if (failed_) return 0;
  // The last byte adds 8 bits to the 21 gathered so far. Four bytes of 0xFF give 0x1FFFFFFF, which
  // the sign extension turns into -1.
  v = v << 8 | b;
  if (v & 0x10000000u) v |= 0xE0000000u;  // sign-extend the 29-bit value
  return static_cast<int32_t>(v);
}

double SOReader::ReadDouble() {
  if (!Has(8)) return 0;
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | file_data[static_cast<size_t>(pos + i)];
  pos += 8;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::string SOReader::ReadString(uint32_t length) {
  if (!Has(length)) return "";
  std::string s(reinterpret_cast<const char*>(file_data.data()) + pos, length);
  pos += static_cast<int>(length);
  return s;
}

}  // namespace Vellum
