/*
 * Adds its hook on construction and removes it on destruction, so an instance sees just the lines
 * logged within its scope. The hook and both readers take the same mutex, because lines may arrive
 * from other threads.
 */
#pragma once
// Collects log lines through a hook while alive and keeps stderr quiet.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/debug.h"

namespace kiln::test {

class LogCapture {
 public:
  explicit LogCapture(bool quiet = true) {
    if (quiet) Debug::SetEcho(false);
    quiet_ = quiet;
    id_ = Debug::AddLogHook([this](LogType type, const std::string& text) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(type, text);
    });
  }
  ~LogCapture() {
    Debug::RemoveLogHook(id_);
    if (quiet_) Debug::SetEcho(true);
  }
  std::vector<std::pair<LogType, std::string>> lines() {
    std::lock_guard lock(mutex_);
    // Returned by value, so the copy is made under the lock and a caller can walk it while the
    // hook appends more lines.
    return lines_;
  }
  int Count(LogType type) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.first == type;
    return n;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<LogType, std::string>> lines_;
  int id_ = 0;
  bool quiet_ = true;
};

}  // namespace kiln::test
