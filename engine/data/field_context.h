// Context of one read or write of records: where we are (for log lines) and, for scene data,
// how references are resolved. Problems are logged once each, never thrown.
#pragma once

#include <string>

namespace kiln {

class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Path of the value being read, e.g. "scene.json: objects[3].Camera.orthographicSize".
  std::string where;
  // Logs one warning line "<where>: <message>" and counts it.
  void Warn(const std::string& message);
  int warnings() const { return warnings_; }
  // When false, problems are counted but not logged (used for lenient probing).
  bool log = true;
  // When true, keys of nested records that name no field get a warning (scene files: a
  // designer's typo); downloaded records may carry keys of newer versions and stay quiet.
  bool warnUnknownKeys = false;

 private:
  int warnings_ = 0;
};

// Appends ".key" or "[index]" to ctx.where for the scope of one value.
class FieldScope {
 public:
  FieldScope(FieldContext& ctx, const std::string& key) : ctx_(ctx), saved_(ctx.where.size()) {
    ctx_.where += ctx_.where.empty() ? key : "." + key;
  }
  FieldScope(FieldContext& ctx, size_t index) : ctx_(ctx), saved_(ctx.where.size()) {
    ctx_.where += "[" + std::to_string(index) + "]";
  }
  ~FieldScope() { ctx_.where.resize(saved_); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  FieldContext& ctx_;
  size_t saved_;
};

}  // namespace kiln
