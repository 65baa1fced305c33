#pragma once
// The game's side of the Android interop: a class by name with its static calls and fields,
// objects with their calls and fields, and listener proxies that Java calls back. Arguments
// are typed from the C++ values (bool, int, int64_t, float, double, text, objects, proxies,
// nullptr); the result type is the template argument. A call that fails throws JavaException.
//
//   AndroidJavaClass bridge("com.example.Bridge");
//   int used = bridge.CallStatic<int>("getUsedMemory");
//   AndroidJavaObject options("com.example.Options");
//   options.Set("enabled", true);
//   bridge.CallStatic("open", std::string("https://..."), options);
//
// Every class and object handle counts as held until it is destroyed or Dispose is called.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/android/android_environment.h"
#include "engine/android/java_value.h"

namespace kiln::android {

class AndroidJavaObject;

// A Java interface implemented on the game's side. The library calls Invoke from its own
// thread when it likes.
class AndroidJavaProxy {
 public:
  explicit AndroidJavaProxy(std::string interface_name) : interface_name_(std::move(interface_name)) {}
  virtual ~AndroidJavaProxy() = default;
  const std::string& interfaceName() const { return interface_name_; }
  // The default answers null and logs that the method is not implemented.
  virtual JValue Invoke(const std::string& method, const JArgs& args);

 private:
  std::string interface_name_;
};

namespace detail {
template <class T>
JValue ToJ(T&& v);
template <class R>
R FromJ(const JValue& v, const char* what);
template <class R>
constexpr JType TypeOf();
}  // namespace detail

// A held handle (counted while alive).
class JavaHandle {
 public:
  JavaHandle() = default;
  JavaHandle(const JavaHandle&) = delete;
  JavaHandle& operator=(const JavaHandle&) = delete;
  JavaHandle(JavaHandle&& o) noexcept : held_(std::exchange(o.held_, false)) {}
  JavaHandle& operator=(JavaHandle&& o) noexcept;
  ~JavaHandle() { Release(); }
  void Hold();
  void Release();
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

class AndroidJavaClass {
 public:
  // Looks the class up; throws JavaException without a native environment or when unknown.
  explicit AndroidJavaClass(const std::string& name);

  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    JValue v = Def().CallStatic(method, JArgs{detail::ToJ(std::forward<A>(args))...}, detail::TypeOf<R>());
    if constexpr (!std::is_void_v<R>) return detail::FromJ<R>(v, method.c_str());
  }
  template <class R>
  R GetStatic(const std::string& field) const {
    return detail::FromJ<R>(Def().GetStatic(field, detail::TypeOf<R>()), field.c_str());
  }
  const std::string& name() const;
  // Releases the handle; later calls throw.
  void Dispose();
  bool disposed() const { return !cls_; }

 private:
  const JavaClassDef& Def() const;
  std::shared_ptr<const JavaClassDef> cls_;
  JavaHandle handle_;
};

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;  // null
  // A new object of a registered class (constructor without arguments).
  explicit AndroidJavaObject(const std::string& class_name);
  // A handle on an object that Java returned (null stays null).
  explicit AndroidJavaObject(std::shared_ptr<JavaObjectState> state);
  AndroidJavaObject(AndroidJavaObject&&) noexcept = default;
  AndroidJavaObject& operator=(AndroidJavaObject&&) noexcept = default;

  bool isNull() const { return !state_; }
  std::string className() const;

  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const {
    JValue v = ClassOf().Call(Self(), method, JArgs{detail::ToJ(std::forward<A>(args))...}, detail::TypeOf<R>());
    if constexpr (!std::is_void_v<R>) return detail::FromJ<R>(v, method.c_str());
  }
  template <class T>
  void Set(const std::string& field, T&& value) const {
    ClassOf().SetField(Self(), field, detail::ToJ(std::forward<T>(value)));
  }
  template <class R>
  R Get(const std::string& field) const {
    return detail::FromJ<R>(ClassOf().GetField(Self(), field, detail::TypeOf<R>()), field.c_str());
  }
  const std::shared_ptr<JavaObjectState>& state() const { return state_; }
  void Dispose();

 private:
  JavaObjectState& Self() const;
  const JavaClassDef& ClassOf() const;
  std::shared_ptr<JavaObjectState> state_;
  std::shared_ptr<const JavaClassDef> cls_;
  JavaHandle handle_;
};

namespace detail {

template <class T>
JValue ToJ(T&& v) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, std::nullptr_t>) return JValue{};
  else if constexpr (std::is_same_v<D, JValue>) return v;
  else if constexpr (std::is_same_v<D, bool>) return JValue{v};
  else if constexpr (std::is_same_v<D, int32_t>) return JValue{v};
  else if constexpr (std::is_same_v<D, int64_t>) return JValue{v};
  else if constexpr (std::is_same_v<D, float>) return JValue{v};
  else if constexpr (std::is_same_v<D, double>) return JValue{v};
  else if constexpr (std::is_convertible_v<T, std::string>) return JValue{std::string(std::forward<T>(v))};
  else if constexpr (std::is_same_v<D, AndroidJavaObject>) return v.isNull() ? JValue{} : JValue{v.state()};
  else if constexpr (std::is_convertible_v<D, std::shared_ptr<AndroidJavaProxy>>)
    return v ? JValue{std::shared_ptr<AndroidJavaProxy>(v)} : JValue{};
  else static_assert(sizeof(D) == 0, "no Java type for this argument");
}

template <class R>
constexpr JType TypeOf() {
  if constexpr (std::is_void_v<R>) return JType::Void;
  else if constexpr (std::is_same_v<R, bool>) return JType::Bool;
  else if constexpr (std::is_same_v<R, int32_t>) return JType::Int;
  else if constexpr (std::is_same_v<R, int64_t>) return JType::Long;
  else if constexpr (std::is_same_v<R, float>) return JType::Float;
  else if constexpr (std::is_same_v<R, double>) return JType::Double;
  else if constexpr (std::is_same_v<R, std::string>) return JType::String;
  else if constexpr (std::is_same_v<R, AndroidJavaObject>) return JType::Object;
  else static_assert(sizeof(R) == 0, "no Java type for this result");
}

[[noreturn]] void BadResult(const char* what, const JValue& v);

template <class R>
R FromJ(const JValue& v, const char* what) {
  if constexpr (std::is_same_v<R, AndroidJavaObject>) {
    if (std::holds_alternative<std::monostate>(v)) return AndroidJavaObject();
    if (auto* o = std::get_if<std::shared_ptr<JavaObjectState>>(&v)) return AndroidJavaObject(*o);
    BadResult(what, v);
  } else if constexpr (std::is_same_v<R, std::string>) {
    if (std::holds_alternative<std::monostate>(v)) return std::string();  // a null string reads as ""
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    BadResult(what, v);
  } else {
    if (auto* x = std::get_if<R>(&v)) return *x;
    BadResult(what, v);
  }
}

}  // namespace detail

}  // namespace kiln::android
