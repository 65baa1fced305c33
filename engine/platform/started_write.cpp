#include "engine/platform/started_write.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kiln {

StartedWrite::~StartedWrite() {
  if (fd_ >= 0) ::close(fd_);
}

bool StartedWrite::Start(const std::string& path, std::initializer_list<std::string_view> pieces) {
  if (fd_ >= 0) ::close(fd_);
  written_ = false;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      ssize_t n = ::write(fd_, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      piece.remove_prefix(static_cast<size_t>(n));
    }
  }
  written_ = true;
#ifdef __linux__
  // Hands the bytes to the disk now; Finish's fsync then mostly finds them there. Failing here
  // costs only the head start.
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  return true;
}

bool StartedWrite::Finish() {
  if (fd_ < 0) return false;
  bool ok = written_ && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  return ok;
}

}  // namespace kiln
