/*
 * Implements the helpers that name, check and describe values crossing the simulated Java
 * boundary, and the locked field access of a Java object's state. Fits tests which alternative a
 * JValue holds against a declared type, while JTypeName and Describe turn types and values into
 * text. Fields are read and written under the object's own mutex, and reads hand back copies.
 */
#include "engine/android/java_value.h"

namespace kiln::android {

const char* JTypeName(JType type) {
  switch (type) {
    case JType::Void: return "void";
    case JType::Bool: return "boolean";
    case JType::Int: return "int";
    case JType::Long: return "long";
    case JType::Float: return "float";
    case JType::Double: return "double";
    case JType::String: return "String";
    case JType::Object: return "Object";
  }
  return "?";
}

// Matches exactly, without Java's widening: an int32_t 3 fits Int but neither Long nor Double.
// Void accepts nothing, not even null.
bool Fits(const JValue& value, JType type) {
  switch (type) {
    case JType::Void: return false;
    case JType::Bool: return std::holds_alternative<bool>(value);
    case JType::Int: return std::holds_alternative<int32_t>(value);
    case JType::Long: return std::holds_alternative<int64_t>(value);
    case JType::Float: return std::holds_alternative<float>(value);
    case JType::Double: return std::holds_alternative<double>(value);
    case JType::String: return std::holds_alternative<std::monostate>(value) || std::holds_alternative<std::string>(value);
    // Checks only which alternative is held, so a JValue holding an empty shared_ptr fits as well.
    case JType::Object:
      return std::holds_alternative<std::monostate>(value) ||
             std::holds_alternative<std::shared_ptr<JavaObjectState>>(value) ||
             std::holds_alternative<std::shared_ptr<AndroidJavaProxy>>(value);
  }
  return false;
}

std::string Describe(const JValue& value) {
  struct V {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i) + "L"; }
    // std::to_string prints six decimals, so 1.5f becomes "1.500000f".
    std::string operator()(float f) const { return std::to_string(f) + "f"; }
    std::string operator()(double d) const { return std::to_string(d); }
    std::string operator()(const std::string&) const { return "String"; }  // texts may be secrets
    std::string operator()(const std::shared_ptr<JavaObjectState>& o) const { return o ? o->className() : "null"; }
    std::string operator()(const std::shared_ptr<AndroidJavaProxy>&) const { return "proxy"; }
  };
  return std::visit(V{}, value);
}

// An absent field and a field set to null both read as null; Has tells them apart.
JValue JavaObjectState::Get(const std::string& field) const {
  std::lock_guard lock(mutex_);
  auto it = fields_.find(field);
  return it == fields_.end() ? JValue{} : it->second;
}

void JavaObjectState::Set(const std::string& field, JValue value) {
  std::lock_guard lock(mutex_);
  fields_[field] = std::move(value);
}

bool JavaObjectState::Has(const std::string& field) const {
  std::lock_guard lock(mutex_);
  return fields_.count(field) > 0;
}

}  // namespace kiln::android
