// Reading and writing whole records as JSON by their field tables.
#pragma once

#include <string>

#include "engine/data/field_io.h"

namespace kiln {

// Reads j into r; returns false when j is not an object. Problems are logged under `where`.
template <Record R>
bool FromJson(const Json& j, R& r, const std::string& where = "") {
  FieldContext ctx;
  ctx.where = where;
  if (!j.is_object()) {
    ctx.Warn("expected an object, got " + std::string(j.type_name()));
    return false;
  }
  TableOf<R>().Read(j, r, ctx);
  return true;
}

template <Record R>
Json ToJson(const R& r) {
  FieldContext ctx;
  return TableOf<R>().Write(r, ctx);
}

// Parses text without throwing; a parse error gives nullopt and one log line
// "<where>: not valid JSON (line L, column C)". Only the position is logged, never the text.
std::optional<Json> ParseJson(const std::string& text, const std::string& where);

// Parses text without throwing or logging. On a syntax error returns false and sets `position`
// to "line L, column C" of the first bad character.
bool ParseJsonText(const std::string& text, Json& out, std::string& position);

// Parses text into r; false (r unchanged) when the text is not a JSON object.
template <Record R>
bool FromJsonText(const std::string& text, R& r, const std::string& where = "") {
  auto j = ParseJson(text, where);
  if (!j) return false;
  return FromJson(*j, r, where);
}

}  // namespace kiln
