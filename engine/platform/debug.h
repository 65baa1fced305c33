#pragma once
// The engine log. Any thread may log. Each line goes to stderr (unless echo is off) and to the
// log file when one is set, then to every hook on the logging thread.
#include <functional>
#include <string>

namespace kiln {

enum class LogType { Log, Warning, Error };

struct Debug {
  static void Log(const std::string& message);
  static void LogWarning(const std::string& message);
  static void LogError(const std::string& message);
  static void Write(LogType type, const std::string& message);

  // Hooks see every message. They run under the hook lock, so once RemoveLogHook returns the
  // hook is not running on another thread and never runs again. A message logged from inside a
  // hook is written out but not handed to the hooks again (no recursion).
  static int AddLogHook(std::function<void(LogType, const std::string&)> hook);
  static void RemoveLogHook(int id);

  // Appends lines to this file from now on; "" closes it.
  static void SetLogFile(const std::string& path);
  static void SetEcho(bool toStderr);

  static const char* Prefix(LogType type);  // "[info] ", "[warning] ", "[error] "
};

}  // namespace kiln
