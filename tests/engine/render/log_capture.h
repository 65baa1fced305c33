// Collects engine log lines for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/debug.h"

namespace kiln::test {

class LogCapture {
 public:
  LogCapture() {
    id_ = Debug::AddLogHook([this](LogType, const std::string& m) { lines.push_back(m); });
  }
  ~LogCapture() { Debug::RemoveLogHook(id_); }
  int Count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

}  // namespace kiln::test
