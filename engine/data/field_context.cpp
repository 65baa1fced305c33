/*
 * Counts every warning, even when logging is off, and labels pathless ones "record".
 */
#include "engine/data/field_context.h"

#include "engine/platform/debug.h"

namespace kiln {

void FieldContext::Warn(const std::string& message) {
  ++warnings_;
  if (log) Debug::LogWarning((where.empty() ? std::string("record") : where) + ": " + message);
}

}  // namespace kiln
