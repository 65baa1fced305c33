#pragma once
// Values that cross the simulated Android boundary: the Java types of method arguments,
// results and fields, a value of one of them (null for a missing string or object), the
// Java-side object state, and the exception a failed call throws.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace kiln::android {

enum class JType { Void, Bool, Int, Long, Float, Double, String, Object };

const char* JTypeName(JType type);  // "void", "boolean", "int", "long", "float", "double", "String", "Object"

class JavaObjectState;
class AndroidJavaProxy;

// One value: null (std::monostate) or a bool, int, long, float, double, string, Java object or
// listener proxy.
using JValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                            std::shared_ptr<JavaObjectState>, std::shared_ptr<AndroidJavaProxy>>;

// The type a value can be passed as; null passes as a string or an object.
bool Fits(const JValue& value, JType type);
std::string Describe(const JValue& value);  // for error lines: "null", "true", "3", "\"text\"" ...

// What a Java call threw: a missing class or method, a wrong signature, no native environment
// or an exception of the library itself.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object on the Java side: its class name and fields. Libraries keep their own state beside
// it in `native`.
class JavaObjectState {
 public:
  explicit JavaObjectState(std::string class_name) : class_name_(std::move(class_name)) {}
  const std::string& className() const { return class_name_; }
  JValue Get(const std::string& field) const;
  void Set(const std::string& field, JValue value);
  bool Has(const std::string& field) const;
  std::shared_ptr<void> native;  // the library's own data of this object

 private:
  std::string class_name_;
  mutable std::mutex mutex_;
  std::map<std::string, JValue> fields_;
};

}  // namespace kiln::android
