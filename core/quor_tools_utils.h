#pragma once
// Constants and records of the tools bridge (Quorvik.Tools.Utils): the library's Android class,
// the engine's player class, and the two JSON records the library answers with.
#include <optional>
#include <string>

namespace Quorvik::Tools {

inline constexpr const char* ANDROID_NATIVE_BRIDGE_CLASS = "com.quorvik.tools.kiln.KilnBridge";
inline constexpr const char* KILN_ACTIVITY_CLASS = "com.kiln.player.KilnPlayerActivity";

// One native event: {"key": <event key>, "value": <text>}; a missing or non-text member reads
// as null.
struct QuorToolsEventData {
  std::optional<std::string> key;
  std::optional<std::string> value;
  // Nullopt when the text is not a JSON object.
  static std::optional<QuorToolsEventData> ParseEventJson(const std::string& text);
};

// One answer of the asynchronous value store: {"operation", "key", "value"}.
struct QuorToolsAsyncData {
  static constexpr const char* EVENT_GET = "get";
  static constexpr const char* EVENT_SET = "set";
  static constexpr const char* EVENT_REMOVE = "remove";
  static constexpr const char* EVENT_FILE_SET = "file_set";
  static constexpr const char* EVENT_FILE_GET = "file_get";
  static constexpr const char* EVENT_FILE_REMOVE = "file_remove";

  std::string operation;
  std::string key;
  std::string value;
  // Nullopt when the text is not a JSON object; missing members read as "".
  static std::optional<QuorToolsAsyncData> Parse(const std::string& text);
};

}  // namespace Quorvik::Tools
