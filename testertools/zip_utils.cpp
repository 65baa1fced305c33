/*
 * Packs a folder into a zip archive through libzip and unpacks archives held in a file or a
 * stream. The bool functions are the outer layer: they turn exceptions from the throwing functions
 * into a log line and false. Unpacking goes from ExtractToDirectory, which first has CheckArchive
 * look over the entry list, to ExtractRelativeToDirectory, which works out the path, and on to
 * ExtractToFile, which writes the data. Entries point back to their ZipArchive, so it has to stay
 * open until the last one is written. Packing queues entries on a libzip handle, and closing that
 * handle writes the archive.
 */
#include "testertools/zip_utils.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "engine/platform/debug.h"
#include "engine/platform/file_tree.h"

namespace Quorvik::Utils {
namespace fs = std::filesystem;

namespace {

// zip_open reports failure as a bare code, so a temporary error object turns it into text. The
// text is copied before zip_error_fini frees the object's storage.
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Closes the descriptor when the scope ends, also when an exception passes through. A negative
// value means there is nothing to close; ExtractToFile sets -1 after closing by itself, so the
// number is not closed twice.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The full path of a folder that exists, with a separator at the end.
std::string RootOf(const std::string& folder) {
  // weakly_canonical resolves links in the part of the path that exists, so two results can be
  // compared as text. The closing separator keeps siblings apart: "/tmp/outer/x" starts with
  // "/tmp/out" but not with "/tmp/out/".
  std::string root = fs::weakly_canonical(fs::absolute(folder)).string();
  if (root.empty() || root.back() != '/') root += '/';
  return root;
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
  std::string error;
  std::unique_ptr<kiln::ZipReader> reader = kiln::ZipReader::OpenFile(path, error);
  if (!reader) throw ZipIOError("Cannot open the archive '" + path + "': " + error);
  return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(reader)));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenBytes(const std::string& bytes) {
  std::string error;
  std::unique_ptr<kiln::ZipReader> reader = kiln::ZipReader::OpenBytes(bytes, error);
  if (!reader) throw ZipIOError("Cannot read the archive: " + error);
  return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(reader)));
}

ZipArchiveEntry ZipUtils::Entry(const ZipArchive& archive, int64_t index) {
  kiln::ZipEntryInfo info;
  std::string error;
  if (!archive.reader().Entry(index, info, error))
    throw ZipIOError("Cannot read entry " + std::to_string(index) + ": " + error);
  ZipArchiveEntry e;
  e.archive = &archive;
  e.index = index;
  e.full_name = info.name;
  e.size = info.size;
  e.compressed_size = info.compressedSize;
  e.last_write_time = info.modified;
  e.is_link = info.isLink;
  return e;
}

void ZipUtils::CheckArchive(const ZipArchive& archive) {
  int64_t count = archive.EntryCount();
  if (count < 0) throw ZipIOError("The archive cannot be read");
  if (count > MAX_ENTRIES)
    throw ZipIOError("The archive holds " + std::to_string(count) + " entries, more than " +
                     std::to_string(MAX_ENTRIES));
  uint64_t total = 0;
  for (int64_t i = 0; i < count; ++i) {
    ZipArchiveEntry e = Entry(archive, i);
    const std::string& name = e.full_name;
    if (e.is_link) throw ZipIOError("The entry '" + name + "' is a link");
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
      throw ZipIOError("The entry '" + name + "' has an absolute or unusable name");
    // A part has to be exactly ".." to be refused: "a..b/c" passes, while "a/../b" is refused
    // although it would end up inside.
    for (const auto& part : fs::path(name)) {
      if (part == "..") throw ZipIOError("The entry '" + name + "' climbs out of the destination");
    }
    // The total is at most MAX_TOTAL_BYTES before this addition, so the sum can wrap only when
    // e.size itself is huge, and the separate test of e.size catches that. With a total of 10, a
    // declared size of 2^64 - 5 wraps the sum to 5, yet is refused.
    total += e.size;
    if (e.size > MAX_TOTAL_BYTES || total > MAX_TOTAL_BYTES)
      throw ZipIOError("The archive unpacks to more than " + std::to_string(MAX_TOTAL_BYTES) + " bytes");
    // The lower bound of 1 avoids dividing by a compressed size of 0. The division drops the
    // remainder: 5242880 bytes from 26000 give 201 and are refused, from 26100 they give 200 and
    // pass.
    if (e.size > RATIO_CHECK_BYTES && e.size / std::max<uint64_t>(e.compressed_size, 1) > MAX_RATIO)
      throw ZipIOError("The entry '" + name + "' is compressed beyond any ratio of game data");
  }
}

bool ZipUtils::Zip(const std::string& _source_folder_path, const std::string& _destination_zip_path,
                   CompressionLevel _compression_level, bool _include_base_directory) {
  try {
    if (!kiln::IsDirectory(_source_folder_path))
      throw ZipIOError("Could not find a part of the path '" + _source_folder_path + "'.");
    std::vector<kiln::TreeEntry> entries;
    std::string error;
    if (!kiln::WalkPreOrder(_source_folder_path, entries, error)) throw ZipIOError(error);
    int code = 0;
    zip_t* z = zip_open(_destination_zip_path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!z) throw ZipIOError("Cannot create '" + _destination_zip_path + "': " + ZipErrorText(code));
    // Until zip_close succeeds the handle belongs to the guard, which discards the queued changes
    // when anything below throws.
    std::unique_ptr<zip_t, void (*)(zip_t*)> guard(z, [](zip_t* a) { zip_discard(a); });
    fs::path source = fs::absolute(_source_folder_path).lexically_normal();
    // A source written with a trailing separator has an empty filename after normalizing, so
    // "/data/saves/" takes its name from the parent path: "saves".
    std::string base = source.filename().empty() ? source.parent_path().filename().string() : source.filename().string();
    std::string prefix = _include_base_directory ? base + "/" : "";
    auto fail = [&](const std::string& what) { throw ZipIOError(what + ": " + zip_strerror(z)); };
    for (const auto& entry : entries) {
      if (entry.link) continue;  // links are not packed
      std::string rel = fs::path(entry.path).lexically_relative(source).generic_string();
      if (entry.directory) {
        // A folder with files is implied by their paths; an empty one would be lost without an
        // entry of its own.
        if (!kiln::IsFolderEmpty(entry.path)) continue;
        if (zip_dir_add(z, (prefix + rel).c_str(), ZIP_FL_ENC_UTF_8) < 0) fail("Cannot add '" + rel + "/'");
        continue;
      }
      // The source names the file without loading it. libzip reads the data during zip_close, so
      // the file has to stay in place until then.
      zip_source_t* src = zip_source_file(z, entry.path.c_str(), 0, -1);
      if (!src) fail("Cannot read '" + entry.path + "'");
      zip_int64_t index = zip_file_add(z, (prefix + rel).c_str(), src, ZIP_FL_ENC_UTF_8);
      // zip_file_add takes over the source on success. On failure it still belongs to the caller
      // and is freed before fail throws.
      if (index < 0) {
        zip_source_free(src);
        fail("Cannot add '" + rel + "'");
      }
      zip_int32_t method = _compression_level == CompressionLevel::NoCompression ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
      zip_uint32_t level = _compression_level == CompressionLevel::Fastest ? 1 : 9;
      if (zip_set_file_compression(z, static_cast<zip_uint64_t>(index), method, level) != 0)
        fail("Cannot set the compression of '" + rel + "'");
      std::error_code ec;
      auto when = fs::last_write_time(entry.path, ec);
      if (!ec) {
        auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(fs::file_time_type::clock::to_sys(when));
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), std::chrono::system_clock::to_time_t(sys), 0);
      }
    }
    if (_include_base_directory && entries.empty() && zip_dir_add(z, base.c_str(), ZIP_FL_ENC_UTF_8) < 0)
      fail("Cannot add '" + base + "/'");
    if (zip_close(z) != 0) fail("Cannot write '" + _destination_zip_path + "'");
    // A successful zip_close has freed the handle, so the guard must let go of it. After a failed
    // close the handle is still valid and the guard discards it.
    guard.release();
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("ZipUtils::Zip, Failed zipping folder with message: ") + e.what());
    return false;
  }
}

bool ZipUtils::Extract(const std::string& _archive_path, const std::string& _destination_folder) {
  try {
    ExtractToDirectory(_archive_path, _destination_folder);
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("ZipUtils::Extract, Failed unzipping archive with message: ") + e.what() +
                          ", Stack: " + kiln::Debug::StackText());
    return false;
  }
}

bool ZipUtils::Extract(std::istream& _stream, const std::string& _destination_folder) {
  try {
    // The archive is read from a copy of the stream's bytes; the stream itself stays open.
    std::streampos start = _stream.tellg();
    std::string bytes((std::istreambuf_iterator<char>(_stream)), std::istreambuf_iterator<char>());
    _stream.clear();
    // Reading began at the stream's current position, not at its beginning, and that position is
    // put back. A stream that cannot tell its position gave -1 and is not moved back.
    if (start != std::streampos(-1)) _stream.seekg(start);
    if (bytes.size() > MAX_TOTAL_BYTES) throw ZipIOError("The archive is too large");
    // Even an archive without entries holds its end record; no bytes is no archive.
    if (bytes.empty()) throw ZipIOError("Not a zip archive (no data)");
    // The bytes are declared before the archive and so destroyed after it, as OpenBytes requires.
    auto archive = ZipArchive::OpenBytes(bytes);
    ExtractToDirectory(*archive, _destination_folder, false);
    return true;
  } catch (const std::exception& e) {
    kiln::Debug::LogError(std::string("ZipUtils::Extract, Failed unzipping archive with message: ") + e.what());
    return false;
  }
}

void ZipUtils::ExtractToDirectory(const std::string& _archive_path, const std::string& _destination_directory_name) {
  auto archive = ZipArchive::OpenFile(_archive_path);
  ExtractToDirectory(*archive, _destination_directory_name, false);
}

void ZipUtils::ExtractToDirectory(const ZipArchive& archive, const std::string& _destination_directory_name,
                                  bool _overwrite_files) {
  CheckArchive(archive);
  int64_t count = archive.EntryCount();
  // Entries are written one by one in index order, so when one fails, those before it stay on
  // disk. Without overwriting, a second file entry of the same name fails because the first one
  // made the file.
  for (int64_t i = 0; i < count; ++i) {
    ZipArchiveEntry e = Entry(archive, i);
    ExtractRelativeToDirectory(&e, _destination_directory_name, _overwrite_files);
  }
}

void ZipUtils::ExtractRelativeToDirectory(const ZipArchiveEntry* entry, const std::string& _destination_directory_name,
                                          bool _overwrite) {
  if (!entry) throw std::invalid_argument("Value cannot be null. (Parameter '_source')");
  if (_destination_directory_name.empty())
    throw std::invalid_argument("Value cannot be null. (Parameter '_destination_directory_name')");
  std::error_code ec;
  fs::create_directories(_destination_directory_name, ec);
  if (ec) throw ZipIOError("Cannot create '" + _destination_directory_name + "': " + ec.message());
  std::string root = RootOf(_destination_directory_name);
  // Appending an absolute name would replace the root altogether, and normalizing folds ".."
  // parts, so the prefix test is made on the finished path. It also covers callers that come here
  // without CheckArchive.
  std::string target = (fs::path(root) / entry->full_name).lexically_normal().string();
  if (!StartsWith(target, root))
    throw ZipIOError("Extracting Zip entry would have resulted in a file outside the specified destination directory.");
  bool folder = fs::path(target).filename().empty();
  fs::path folder_path = folder ? fs::path(target) : fs::path(target).parent_path();
  fs::create_directories(folder_path, ec);
  if (ec) throw ZipIOError("Cannot create '" + folder_path.string() + "': " + ec.message());
  // A link already inside the destination must not carry the entry elsewhere.
  if (!StartsWith(RootOf(folder_path.string()), root))
    throw ZipIOError("Extracting Zip entry would have resulted in a file outside the specified destination directory.");
  if (!folder) ExtractToFile(entry, target, _overwrite);
}

void ZipUtils::ExtractToFile(const ZipArchiveEntry* entry, const std::string& _destination_file_name, bool _overwrite) {
  if (!entry) throw std::invalid_argument("Value cannot be null. (Parameter '_source')");
  if (_destination_file_name.empty())
    throw std::invalid_argument("Value cannot be null. (Parameter '_destination_file_name')");
  if (entry->is_link) throw ZipIOError("The entry '" + entry->full_name + "' is a link");
  // O_EXCL makes an existing file an error in the same step as the creation; with _overwrite the
  // old contents are cut to nothing instead. O_NOFOLLOW refuses a link as the last part of the
  // path.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (_overwrite ? O_TRUNC : O_EXCL);
  FdCloser out{::open(_destination_file_name.c_str(), flags, 0644)};
  if (out.fd < 0) {
    if (errno == EEXIST) throw ZipIOError("The file '" + _destination_file_name + "' already exists.");
    throw ZipIOError("Cannot open '" + _destination_file_name + "': " + std::strerror(errno));
  }
  // The declared size bounds what is written, whatever the compressed stream holds.
  std::string error;
  bool read = entry->archive->reader().Read(
      entry->index, entry->size,
      [&](const char* data, size_t n) {
        // A write may take fewer bytes than asked: after 5000 of 8192, the next turn offers the
        // remaining 3192 from data + 5000. EINTR means nothing was written, so the same piece is
        // offered again.
        for (size_t done = 0; done < n;) {
          ssize_t w = ::write(out.fd, data + done, n - done);
          if (w < 0) {
            if (errno == EINTR) continue;
            throw ZipIOError("Cannot write '" + _destination_file_name + "': " + std::strerror(errno));
          }
          done += static_cast<size_t>(w);
        }
      },
      error);
  if (!read) throw ZipIOError("The entry '" + entry->full_name + "' " + error);
  ::close(out.fd);
  out.fd = -1;
  // The time is set after the close, when no further write can move it. An entry dated exactly at
  // the epoch counts as having no time and keeps the time of unpacking.
  if (entry->last_write_time != std::chrono::system_clock::time_point{})
    kiln::SetModifiedTime(_destination_file_name, entry->last_write_time);  // a failure is ignored
}

}  // namespace Quorvik::Utils
