#include "engine/data/record.h"

#include <algorithm>

#include "engine/platform/debug.h"

namespace kiln {

namespace {

// Deeper nesting than this is refused before parsing: copying, comparing and writing JSON
// values recurse, so a document of a million brackets would overflow the stack later.
constexpr int kMaxJsonDepth = 256;

// The index of the first bracket that opens level kMaxJsonDepth + 1, or npos.
size_t TooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

std::string PositionOf(const std::string& text, size_t at) {
  at = std::min(at, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

}  // namespace

bool ParseJsonText(const std::string& text, Json& out, std::string& position) {
  if (size_t deep = TooDeepAt(text); deep != std::string::npos) {
    position = PositionOf(text, deep) + ", nested too deep";
    out = Json();
    return false;
  }
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::exception& e) {
    // The parser counts the bytes read up to and including the bad one.
    size_t read = 0;
    if (auto* pe = dynamic_cast<const Json::parse_error*>(&e)) read = pe->byte;
    position = PositionOf(text, read > 0 ? read - 1 : 0);
    out = Json();
    return false;
  }
}

std::optional<Json> ParseJson(const std::string& text, const std::string& where) {
  Json j;
  std::string position;
  if (!ParseJsonText(text, j, position)) {
    Debug::LogWarning((where.empty() ? std::string("json") : where) + ": not valid JSON (" + position + ")");
    return std::nullopt;
  }
  return j;
}

}  // namespace kiln
