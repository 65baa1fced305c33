#pragma once
// ZipReader: a zip archive open for reading (through libzip), checked as it is read. Opening
// checks the archive's directory and refuses a damaged one; reading an entry to its end checks
// its checksum, and an entry never yields more than a given limit. The asset bundles and the
// tester tools' zip utility read archives through it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct zip;

namespace kiln {

struct ZipEntryInfo {
  std::string name;         // as stored in the archive ("/" at the end for a folder)
  uint64_t size = 0;        // uncompressed, as the archive declares it
  bool sizeKnown = false;   // the archive declares the size
  uint64_t compressedSize = 0;
  bool isLink = false;      // a symbolic link stored by a Unix packer
  std::chrono::system_clock::time_point modified{};  // the epoch when not stored
};

class ZipReader {
 public:
  // nullptr, with the reason in `error`, when the file is no readable archive.
  static std::unique_ptr<ZipReader> OpenFile(const std::string& path, std::string& error);
  // The same for an archive held in memory; `bytes` must outlive the reader.
  static std::unique_ptr<ZipReader> OpenBytes(const std::string& bytes, std::string& error);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // The number of entries, or -1 when it cannot be read.
  int64_t EntryCount() const;
  // False, with the reason, when the entry cannot be read.
  bool Entry(int64_t index, ZipEntryInfo& info, std::string& error) const;
  // Reads the entry to its end, handing its bytes to `sink` piece by piece. False, with the
  // reason ("cannot be opened: ...", "is damaged: ...", "holds more than it declares"), when it
  // cannot be opened, fails its checksum, or yields more than `limit` bytes. A sink may throw.
  bool Read(int64_t index, uint64_t limit, const std::function<void(const char*, size_t)>& sink, std::string& error) const;

  zip* handle() const { return archive_; }

 private:
  explicit ZipReader(zip* archive) : archive_(archive) {}
  zip* archive_;
};

}  // namespace kiln
