#pragma once
// The engine log. Any thread may log. Each line goes to stderr (unless echo is off) and to the
// log file when one is set, then to every hook on the logging thread.
//
// Five kinds: Log, Warning, Error, Assert (a failed check) and Exception (a caught exception).
// Errors, asserts and exceptions carry a stack text: the calls that led to the log call, one
// per line, innermost first ("  at <function>"); SetStackTraceEnabled changes which kinds do.
#include <exception>
#include <functional>
#include <string>

namespace kiln {

enum class LogType { Log, Warning, Error, Assert, Exception };

struct Debug {
  static void Log(const std::string& message);
  static void LogWarning(const std::string& message);
  static void LogError(const std::string& message);
  // Logs "Assertion failed: <message>" as an Assert.
  static void LogAssertion(const std::string& message);
  // Logs an Assert when the condition is false; returns the condition.
  static bool Assert(bool condition, const std::string& message = "");
  // Logs "<type>: <what>" as an Exception.
  static void LogException(const std::exception& e);
  static void Write(LogType type, const std::string& message);

  // Hooks see every message. They run under the hook lock, so once RemoveLogHook returns the
  // hook is not running on another thread and never runs again. A message logged from inside a
  // hook is written out but not handed to the hooks again (no recursion).
  static int AddLogHook(std::function<void(LogType, const std::string&)> hook);
  // The same, with the message's stack text ("" for kinds without one).
  static int AddLogHookWithStack(std::function<void(LogType, const std::string&, const std::string&)> hook);
  static void RemoveLogHook(int id);

  // Which kinds capture a stack text (Error, Assert and Exception by default).
  static void SetStackTraceEnabled(LogType type, bool enabled);
  static bool stackTraceEnabled(LogType type);
  // The stack text of the caller, skipping `skipFrames` more of the innermost calls.
  static std::string StackText(int skipFrames = 0);

  // Appends lines to this file from now on; "" closes it.
  static void SetLogFile(const std::string& path);
  static void SetEcho(bool toStderr);

  // "[info] ", "[warning] ", "[error] ", "[assert] ", "[exception] "
  static const char* Prefix(LogType type);
};

}  // namespace kiln
