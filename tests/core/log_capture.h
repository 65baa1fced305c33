#pragma once
// Collects engine log lines while it lives, for tests that check what was logged.
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/debug.h"

namespace QuorvikTest {

class LogCapture {
 public:
  LogCapture() {
    id_ = kiln::Debug::AddLogHook([this](kiln::LogType type, const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back({type, line});
    });
  }
  ~LogCapture() { kiln::Debug::RemoveLogHook(id_); }

  // Lines that contain `part`.
  int Count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) n += l.second.find(part) != std::string::npos;
    return n;
  }
  int CountErrors() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) n += l.first == kiln::LogType::Error;
    return n;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::pair<kiln::LogType, std::string>> lines_;
};

}  // namespace QuorvikTest
