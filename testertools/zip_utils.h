#pragma once
// ZipUtils: packs a folder into a zip archive and unpacks an archive (a file or a byte stream)
// into a folder, through libzip. Unpacking never writes outside its destination and never
// replaces files on the Extract paths. An archive is looked over whole before anything is
// written: entries that climb out of the destination, absolute names, links, too many entries
// and more data than an archive of game state can hold are refused with nothing written.
#include <chrono>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/zip_reader.h"

struct zip;

namespace Quorvik::Utils {

enum class CompressionLevel { Optimal, Fastest, NoCompression };

// An archive open for reading (the engine's checked reader); closes itself.
class ZipArchive {
 public:
  // Opens the file (errors throw).
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path);
  // Opens an archive held in memory; `bytes` must outlive the archive.
  static std::unique_ptr<ZipArchive> OpenBytes(const std::string& bytes);

  zip* handle() const { return reader_->handle(); }
  const kiln::ZipReader& reader() const { return *reader_; }
  int64_t EntryCount() const { return reader_->EntryCount(); }

 private:
  explicit ZipArchive(std::unique_ptr<kiln::ZipReader> reader) : reader_(std::move(reader)) {}
  std::unique_ptr<kiln::ZipReader> reader_;
};

// One entry of an open archive.
struct ZipArchiveEntry {
  const ZipArchive* archive = nullptr;
  int64_t index = -1;
  std::string full_name;  // as stored in the archive
  uint64_t size = 0;      // uncompressed, as the archive declares it
  uint64_t compressed_size = 0;
  bool is_link = false;
  std::chrono::system_clock::time_point last_write_time{};
};

// An I/O failure of the extraction (a file that exists, an entry outside the destination,
// damaged data, a refused archive).
struct ZipIOError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ZipUtils {
 public:
  // Limits on what an archive may hold before anything of it is written.
  static constexpr int64_t MAX_ENTRIES = 20000;
  static constexpr uint64_t MAX_TOTAL_BYTES = uint64_t(1) << 30;  // uncompressed, all entries
  // An entry larger than this must not be more than MAX_RATIO times its compressed size.
  static constexpr uint64_t RATIO_CHECK_BYTES = uint64_t(4) << 20;
  static constexpr uint64_t MAX_RATIO = 200;

  static bool Zip(const std::string& _source_folder_path, const std::string& _destination_zip_path,
                  CompressionLevel _compression_level, bool _include_base_directory);
  static bool Extract(const std::string& _archive_path, const std::string& _destination_folder);
  // The stream must be readable and seekable; it stays open and belongs to the caller.
  static bool Extract(std::istream& _stream, const std::string& _destination_folder);

  // These report errors to the caller (std::invalid_argument, ZipIOError).
  static void ExtractToDirectory(const std::string& _archive_path, const std::string& _destination_directory_name);
  static void ExtractToDirectory(const ZipArchive& archive, const std::string& _destination_directory_name,
                                 bool _overwrite_files = false);
  static void ExtractRelativeToDirectory(const ZipArchiveEntry* entry, const std::string& _destination_directory_name,
                                         bool _overwrite = false);
  static void ExtractToFile(const ZipArchiveEntry* entry, const std::string& _destination_file_name, bool _overwrite);

  // Throws ZipIOError when the archive breaks one of the rules above.
  static void CheckArchive(const ZipArchive& archive);
  static ZipArchiveEntry Entry(const ZipArchive& archive, int64_t index);
};

}  // namespace Quorvik::Utils
