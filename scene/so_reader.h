// SOReader: a bounds-checked big-endian reader over one shared-object file of the earlier
// edition, held whole in memory. A read past the end (of the file or of the records) reads as 0
// or "" and marks the reader failed; nothing ever reads outside the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vellum {

class SOReader {
 public:
  // Files larger than this are not read (the earlier edition's files are a few kilobytes).
  static constexpr size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

  std::vector<uint8_t> file_data;
  int file_size = 0;  // end position of the records, set from the header
  int pos = 0;

  SOReader() = default;
  explicit SOReader(const std::string& path);
  explicit SOReader(std::vector<uint8_t> bytes) : file_data(std::move(bytes)) {}

  // The file was found and read (not necessarily well formed).
  bool opened() const { return opened_; }
  // Some read went past the end of the data.
  bool failed() const { return failed_; }
  // Bytes left before the end of the data.
  size_t remaining() const { return file_data.size() - static_cast<size_t>(pos); }

  uint8_t Read8();
  uint16_t Read16();
  uint32_t Read32();
  // AMF3 variable-length integer: up to 3 bytes of 7 bits with a continuation bit, then a full
  // fourth byte; a 29-bit value with bit 28 set is negative.
  int32_t ReadCompressedInt();
  double ReadDouble();
  std::string ReadString(uint32_t length);

 private:
  bool Has(size_t n);
  bool opened_ = false;
  bool failed_ = false;
};

}  // namespace Vellum
