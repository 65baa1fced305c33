#include "engine/platform/debug.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "engine/platform/files.h"

namespace kiln {
namespace {

struct LogState {
  std::mutex outputMutex;  // one line at a time on stderr and in the file
  FILE* file = nullptr;
  bool echo = true;

  std::recursive_mutex hookMutex;  // recursive: a hook may add or remove hooks
  std::map<int, std::function<void(LogType, const std::string&)>> hooks;
  int nextId = 1;
};

// Never destroyed, so threads still logging while the program exits find it intact.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

thread_local bool inHook = false;

}  // namespace

const char* Debug::Prefix(LogType type) {
  switch (type) {
    case LogType::Warning: return "[warning] ";
    case LogType::Error: return "[error] ";
    default: return "[info] ";
  }
}

void Debug::Write(LogType type, const std::string& message) {
  LogState& s = State();
  {
    std::string line = Prefix(type) + message + "\n";
    std::lock_guard lock(s.outputMutex);
    if (s.echo) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fflush(stderr);
    }
    if (s.file) {
      std::fwrite(line.data(), 1, line.size(), s.file);
      std::fflush(s.file);
    }
  }
  if (inHook) return;  // a hook logged: written above, not passed to the hooks again
  std::lock_guard lock(s.hookMutex);
  if (s.hooks.empty()) return;
  inHook = true;
  // Walk by id so a hook that removes itself or another hook does not break the walk.
  int id = 0;
  for (;;) {
    auto it = s.hooks.upper_bound(id);
    if (it == s.hooks.end()) break;
    id = it->first;
    auto hook = it->second;  // a copy: the hook may remove itself while running
    try {
      hook(type, message);
    } catch (...) {
      // A failing hook must not take the logging thread down.
    }
  }
  inHook = false;
}

void Debug::Log(const std::string& message) { Write(LogType::Log, message); }
void Debug::LogWarning(const std::string& message) { Write(LogType::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogType::Error, message); }

int Debug::AddLogHook(std::function<void(LogType, const std::string&)> hook) {
  LogState& s = State();
  std::lock_guard lock(s.hookMutex);
  int id = s.nextId++;
  s.hooks[id] = std::move(hook);
  return id;
}

void Debug::RemoveLogHook(int id) {
  LogState& s = State();
  std::lock_guard lock(s.hookMutex);
  s.hooks.erase(id);
}

void Debug::SetLogFile(const std::string& path) {
  LogState& s = State();
  FILE* opened = nullptr;
  if (!path.empty()) {
    std::string dir = ParentPath(path);
    if (!dir.empty()) EnsureDirectory(dir);
    opened = std::fopen(path.c_str(), "ae");
  }
  {
    std::lock_guard lock(s.outputMutex);
    if (s.file) std::fclose(s.file);
    s.file = opened;
  }
  if (!path.empty() && !opened) LogError("Cannot open log file " + path);
}

void Debug::SetEcho(bool toStderr) {
  LogState& s = State();
  std::lock_guard lock(s.outputMutex);
  s.echo = toStderr;
}

}  // namespace kiln
