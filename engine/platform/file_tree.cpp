#include "engine/platform/file_tree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

namespace kiln {
namespace fs = std::filesystem;

bool WalkPreOrder(const std::string& root, std::vector<TreeEntry>& out, std::string& error) {
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  if (ec) {
    error = "Cannot list '" + root + "': " + ec.message();
    return false;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    TreeEntry e;
    e.path = it->path().string();
    e.link = it->is_symlink(ec);
    e.directory = !e.link && it->is_directory(ec);
    out.push_back(std::move(e));
  }
  if (ec) {
    error = "Cannot list '" + root + "': " + ec.message();
    return false;
  }
  return true;
}

bool ListSubfolders(const std::string& folder, std::vector<std::string>& out, std::string& error) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_symlink(e2) && it->is_directory(e2)) out.push_back(it->path().string());
  }
  if (ec) {
    error = "Cannot list '" + folder + "': " + ec.message();
    return false;
  }
  return true;
}

bool CopyOneFile(const std::string& from, const std::string& to, bool replace, std::string& error) {
  std::error_code ec;
  auto options = replace ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  if (!replace && fs::exists(fs::symlink_status(to, ec))) {
    error = "The file '" + to + "' already exists.";
    return false;
  }
  if (!fs::copy_file(from, to, options, ec) || ec) {
    error = "Cannot copy '" + from + "' to '" + to + "': " + (ec ? ec.message() : "failed");
    return false;
  }
  auto when = fs::last_write_time(from, ec);
  if (!ec) fs::last_write_time(to, when, ec);
  return true;
}

bool RemoveTree(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) {
    error = "Cannot delete '" + path + "': " + ec.message();
    return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool IsFolderEmpty(const std::string& path) {
  std::error_code ec;
  return fs::is_empty(path, ec) && !ec;
}

bool CreationTime(const std::string& path, std::chrono::system_clock::time_point& out) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_CTIME, &sx) != 0) return false;
  statx_timestamp t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  out = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                                     std::chrono::nanoseconds(t.tv_nsec)));
  return true;
}

bool SetModifiedTime(const std::string& path, std::chrono::system_clock::time_point when) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(ns / 1000000000);
  times[1].tv_nsec = static_cast<long>(ns % 1000000000);
  if (times[1].tv_nsec < 0) {
    times[1].tv_nsec += 1000000000;
    times[1].tv_sec -= 1;
  }
  return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace kiln
