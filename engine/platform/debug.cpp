#include "engine/platform/debug.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <typeinfo>

#include "engine/platform/files.h"

namespace kiln {
namespace {

struct LogState {
  std::mutex outputMutex;  // one line at a time on stderr and in the file
  FILE* file = nullptr;
  bool echo = true;

  std::recursive_mutex hookMutex;  // recursive: a hook may add or remove hooks
  std::map<int, std::function<void(LogType, const std::string&, const std::string&)>> hooks;
  int nextId = 1;
};

// Kinds that capture a stack text, one bit per LogType.
std::atomic<unsigned> stackKinds{(1u << int(LogType::Error)) | (1u << int(LogType::Assert)) |
                                 (1u << int(LogType::Exception))};

// "binary(mangled+0x1f) [0x...]" -> the demangled name, else the line as it is.
std::string FrameName(const char* line) {
  std::string s(line);
  size_t open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return out;
}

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
    case LogType::Assert: return "[assert] ";
    case LogType::Exception: return "[exception] ";
    default: return "[info] ";
  }
}

std::string Debug::StackText(int skipFrames) {
  void* frames[64];
  int n = backtrace(frames, 64);
  char** names = backtrace_symbols(frames, n);
  std::string out;
  // The log's own frames (and any the caller asks to skip) are left out.
  int skip = std::max(skipFrames, 0);
  bool inside = true;
  for (int i = 1; i < n; ++i) {
    std::string name = names ? FrameName(names[i]) : std::string("?");
    if (inside && name.rfind("kiln::Debug::", 0) == 0) continue;
    inside = false;
    if (skip > 0) { --skip; continue; }
    out += "  at " + name + "\n";
  }
  std::free(names);
  return out;
}

void Debug::SetStackTraceEnabled(LogType type, bool enabled) {
  unsigned bit = 1u << int(type);
  if (enabled) stackKinds |= bit;
  else stackKinds &= ~bit;
}

bool Debug::stackTraceEnabled(LogType type) { return (stackKinds.load() >> int(type)) & 1u; }

__attribute__((noinline)) void Debug::Write(LogType type, const std::string& message) {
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
  std::string stack = stackTraceEnabled(type) ? StackText(0) : std::string();
  // Walk by id so a hook that removes itself or another hook does not break the walk.
  int id = 0;
  for (;;) {
    auto it = s.hooks.upper_bound(id);
    if (it == s.hooks.end()) break;
    id = it->first;
    auto hook = it->second;  // a copy: the hook may remove itself while running
    try {
      hook(type, message, stack);
    } catch (...) {
      // A failing hook must not take the logging thread down.
    }
  }
  inHook = false;
}

__attribute__((noinline)) void Debug::Log(const std::string& message) { Write(LogType::Log, message); }
__attribute__((noinline)) void Debug::LogWarning(const std::string& message) { Write(LogType::Warning, message); }
__attribute__((noinline)) void Debug::LogError(const std::string& message) { Write(LogType::Error, message); }
__attribute__((noinline)) void Debug::LogAssertion(const std::string& message) { Write(LogType::Assert, "Assertion failed: " + message); }

__attribute__((noinline)) bool Debug::Assert(bool condition, const std::string& message) {
  if (!condition) Write(LogType::Assert, "Assertion failed" + (message.empty() ? std::string() : ": " + message));
  return condition;
}

__attribute__((noinline)) void Debug::LogException(const std::exception& e) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string type = status == 0 && name ? name : typeid(e).name();
  std::free(name);
  Write(LogType::Exception, type + ": " + e.what());
}

int Debug::AddLogHook(std::function<void(LogType, const std::string&)> hook) {
  if (!hook) return 0;
  return AddLogHookWithStack([hook = std::move(hook)](LogType t, const std::string& m, const std::string&) { hook(t, m); });
}

int Debug::AddLogHookWithStack(std::function<void(LogType, const std::string&, const std::string&)> hook) {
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
