/*
 * Keeps a process-wide table of simulated Java classes and finds the member that a call asks for.
 * A lookup goes by class name to a shared definition, which matches the member's name and types
 * and then runs the stored function or reads the stored field. Objects know their class by name
 * only, so types are checked when an access goes through the definition. One mutex guards the
 * table and the forced presence, while the handle count is atomic and needs no lock.
 */
#include "engine/android/android_environment.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/platform/application.h"

namespace kiln::android {

namespace {

struct Env {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const JavaClassDef>> classes;
  // Empty means that the platform decides; a stored false is still an override.
  std::optional<bool> forced;
  std::atomic<int> handles{0};
};

// Built on the first call, so it is ready whichever static constructor registers first. Handles
// released while the program exits still find a live counter.
Env& TheEnv() {
  static Env* env = new Env;  // filled by static constructors of the library modules; never freed
  return *env;
}

std::string ArgsText(const JArgs& args) {
  std::string s = "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + Describe(args[i]);
  return s + ")";
}

}  // namespace

JavaClassDef& JavaClassDef::StaticMethod(const std::string& name, std::vector<JType> args, JType result,
                                         std::function<JValue(const JArgs&)> fn) {
  // The wrapper drops the object pointer, which gives static and instance methods one signature
  // and lets Resolve search either list.
  statics_.push_back({name, JavaMethod{std::move(args), result,
                                       [fn = std::move(fn)](JavaObjectState*, const JArgs& a) { return fn(a); }}});
  return *this;
}

JavaClassDef& JavaClassDef::StaticField(const std::string& name, JType type, std::function<JValue()> getter) {
  // The getter is stored, not its value, so GetStatic runs it again for each read.
  static_fields_.push_back({name, {type, std::move(getter)}});
  return *this;
}

JavaClassDef& JavaClassDef::Field(const std::string& name, JType type, JValue initial) {
  fields_.push_back({name, {type, std::move(initial)}});
  return *this;
}

JavaClassDef& JavaClassDef::Method(const std::string& name, std::vector<JType> args, JType result,
                                   std::function<JValue(JavaObjectState&, const JArgs&)> fn) {
  // The wrapper dereferences self, so these entries must be called with an object; Call passes the
  // address of its reference.
  methods_.push_back({name, JavaMethod{std::move(args), result,
                                       [fn = std::move(fn)](JavaObjectState* self, const JArgs& a) { return fn(*self, a); }}});
  return *this;
}

// Takes the first overload, in the order of registration, whose result type is equal and whose
// arguments all pass Fits. With one overload taking (String, Object), a call with a single string
// is skipped on its count and ends in the "taking ..." message; a name never seen ends in "at
// all". The returned reference points into the member vector, so adding members would invalidate
// it.
const JavaMethod& JavaClassDef::Resolve(const std::vector<std::pair<std::string, JavaMethod>>& methods, bool is_static,
                                        const std::string& method, const JArgs& args, JType result) const {
  bool named = false;
  for (const auto& [n, m] : methods) {
    if (n != method) continue;
    named = true;
    // The count is compared first, which keeps m.args[i] in range in the loop below.
    if (m.result != result || m.args.size() != args.size()) continue;
    bool fits = true;
    for (size_t i = 0; i < args.size() && fits; ++i) fits = Fits(args[i], m.args[i]);
    if (fits) return m;
  }
  throw JavaException(std::string("java.lang.NoSuchMethodError: no ") + (is_static ? "static " : "") + "method \"" +
                      method + "\" " + (named ? "taking " + ArgsText(args) + " and returning " + JTypeName(result) : "at all") +
                      " in class " + name_);
}

JValue JavaClassDef::CallStatic(const std::string& method, const JArgs& args, JType result) const {
  return Resolve(statics_, true, method, args, result).fn(nullptr, args);
}

JValue JavaClassDef::GetStatic(const std::string& field, JType type) const {
  // The type must be equal, with no widening: an Int field asked for as Long ends in the
  // exception.
  for (const auto& [n, f] : static_fields_)
    if (n == field && f.first == type) return f.second();
  throw JavaException("java.lang.NoSuchFieldError: no static " + std::string(JTypeName(type)) + " field \"" + field +
                      "\" in class " + name_);
}

JValue JavaClassDef::Call(JavaObjectState& self, const std::string& method, const JArgs& args, JType result) const {
  return Resolve(methods_, false, method, args, result).fn(&self, args);
}

std::shared_ptr<JavaObjectState> JavaClassDef::NewObject() const {
  auto object = std::make_shared<JavaObjectState>(name_);
  for (const auto& [n, f] : fields_) object->Set(n, f.second);
  return object;
}

// The declared type is checked before the write, so a refused value leaves the object as it was.
void JavaClassDef::SetField(JavaObjectState& self, const std::string& field, const JValue& value) const {
  for (const auto& [n, f] : fields_)
    if (n == field) {
      if (!Fits(value, f.first))
        throw JavaException("java.lang.IllegalArgumentException: field \"" + field + "\" of " + name_ + " is " +
                            JTypeName(f.first) + ", given " + Describe(value));
      self.Set(field, value);
      return;
    }
  throw JavaException("java.lang.NoSuchFieldError: no field \"" + field + "\" in class " + name_);
}

// The declaration is searched before the object is read, so a field the class does not declare
// throws whatever the object holds.
JValue JavaClassDef::GetField(const JavaObjectState& self, const std::string& field, JType type) const {
  for (const auto& [n, f] : fields_)
    if (n == field && f.first == type) return self.Get(field);
  throw JavaException("java.lang.NoSuchFieldError: no " + std::string(JTypeName(type)) + " field \"" + field +
                      "\" in class " + name_);
}

bool AndroidEnvironment::present() {
  Env& env = TheEnv();
  {
    std::lock_guard lock(env.mutex);
    if (env.forced) return *env.forced;
  }
  // Asked after the lock is released, so no outside code runs under the mutex.
  return Application::isAndroid();
}

void AndroidEnvironment::SetPresent(std::optional<bool> present) {
  Env& env = TheEnv();
  std::lock_guard lock(env.mutex);
  env.forced = present;
}

void AndroidEnvironment::RegisterClass(std::shared_ptr<JavaClassDef> cls) {
  Env& env = TheEnv();
  std::lock_guard lock(env.mutex);
  // The table holds a pointer to const, so callers get a read-only class. A replaced definition
  // lives on for as long as a handle shares it.
  env.classes[cls->name()] = std::move(cls);
}

void AndroidEnvironment::UnregisterClass(const std::string& name) {
  Env& env = TheEnv();
  std::lock_guard lock(env.mutex);
  env.classes.erase(name);
}

std::shared_ptr<const JavaClassDef> AndroidEnvironment::FindClass(const std::string& name) {
  // present() locks the same mutex, which is not recursive, so this check has to come before the
  // lock below.
  if (!present()) throw JavaException("no native environment: class " + name + " is not available");
  Env& env = TheEnv();
  std::lock_guard lock(env.mutex);
  auto it = env.classes.find(name);
  if (it == env.classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + name);
  return it->second;
}

std::shared_ptr<const JavaClassDef> AndroidEnvironment::ClassOf(const JavaObjectState& object) {
  Env& env = TheEnv();
  {
    std::lock_guard lock(env.mutex);
    auto it = env.classes.find(object.className());
    if (it != env.classes.end()) return it->second;
  }
  // An object of an unknown class still gets a definition, never null; calls on it then fail with
  // NoSuchMethodError.
  return std::make_shared<const JavaClassDef>(object.className());
}

int AndroidEnvironment::liveHandles() { return TheEnv().handles.load(); }
void AndroidEnvironment::AddHandle() { TheEnv().handles.fetch_add(1); }
void AndroidEnvironment::ReleaseHandle() { TheEnv().handles.fetch_sub(1); }

// The handle count is not reset either, so a handle leaked by one test still shows in the next.
void AndroidEnvironment::ResetForTests() { SetPresent(std::nullopt); }

}  // namespace kiln::android
