/*
 * Opens zip archives with libzip, from a path or a memory buffer, and hands out entry facts and
 * contents by index. Both open functions end in the same private constructor, so a ZipReader holds
 * an open archive and its destructor releases it. Failures come back as a null pointer or false,
 * with libzip's message in the caller's string.
 */
#include "engine/platform/zip_reader.h"

#include <sys/stat.h>
#include <zip.h>

namespace kiln {
namespace {

// Takes the text before zip_error_fini, which frees the string libzip returned, so the error must
// not be used afterwards.
std::string ZipErrorText(zip_error_t& error) {
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

std::unique_ptr<ZipReader> ZipReader::OpenFile(const std::string& path, std::string& error) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    error = ZipErrorText(e);
    return nullptr;
  }
  return std::unique_ptr<ZipReader>(new ZipReader(z));
}

std::unique_ptr<ZipReader> ZipReader::OpenBytes(const std::string& bytes, std::string& error) {
  zip_error_t e;
  zip_error_init(&e);
  // The 0 keeps the buffer the caller's: libzip neither copies nor frees it.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
  if (!source) {
    error = ZipErrorText(e);
    return nullptr;
  }
  zip_t* z = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &e);
  if (!z) {
    error = ZipErrorText(e);
    // The archive takes over the source only when opening succeeds; after a failure it must be
    // freed here.
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&e);
  return std::unique_ptr<ZipReader>(new ZipReader(z));
}

ZipReader::~ZipReader() {
  // Closes without writing anything back.
  if (archive_) zip_discard(archive_);
}

int64_t ZipReader::EntryCount() const { return zip_get_num_entries(archive_, 0); }

bool ZipReader::Entry(int64_t index, ZipEntryInfo& info, std::string& error) const {
  zip_stat_t st;
  zip_stat_init(&st);
  // The name is required because it is copied below; the other facts are optional, each guarded by
  // its valid bit.
  if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
    error = zip_strerror(archive_);
    return false;
  }
  info = ZipEntryInfo{};
  info.name = st.name;
  info.sizeKnown = (st.valid & ZIP_STAT_SIZE) != 0;
  info.size = info.sizeKnown ? st.size : 0;
  info.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
  if (st.valid & ZIP_STAT_MTIME) info.modified = std::chrono::system_clock::from_time_t(st.mtime);
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // Unix packers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, whose type bits
  // 0xA000 mean a symbolic link.
  if (zip_file_get_external_attributes(archive_, static_cast<zip_uint64_t>(index), 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX)
    info.isLink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
  return true;
}

bool ZipReader::Read(int64_t index, uint64_t limit, const std::function<void(const char*, size_t)>& sink,
                     std::string& error) const {
  // The deleter closes the entry on every way out, including a sink that throws.
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(
      index < 0 ? nullptr : zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0), zip_fclose);
  if (!in) {
    error = std::string("cannot be opened: ") + zip_strerror(archive_);
    return false;
  }
  char buffer[4096];
  uint64_t total = 0;
  for (;;) {
    // Reading to the end also checks the entry's checksum.
    zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
    if (n < 0) {
      error = std::string("is damaged: ") + zip_file_strerror(in.get());
      return false;
    }
    if (n == 0) return true;
    total += static_cast<uint64_t>(n);
    // Tested before the sink runs, so it never gets more than the limit, but it may already hold
    // earlier pieces: with limit 5000 and full reads, 4096 bytes arrive before 8192 fails.
    if (total > limit) {
      error = "holds more than it declares";
      return false;
    }
    sink(buffer, static_cast<size_t>(n));
  }
}

}  // namespace kiln
