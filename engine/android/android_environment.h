#pragma once
// The simulated Android environment: Java classes registered by name with their static methods
// (typed arguments and result), static fields, instance fields and methods, and a count of the
// handles the game holds on them. The simulated libraries register their classes here when
// their module loads.
//
// By default the desktop has no native environment: every lookup fails as on a machine without
// Android, and the kit's Android bridges take their fallbacks. The environment is present when
// the application's platform is "Android" (the player's `--platform Android`) or a test switches
// it on with SetPresent(true).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/java_value.h"

namespace kiln::android {

using JArgs = std::vector<JValue>;

struct JavaMethod {
  std::vector<JType> args;
  JType result = JType::Void;
  std::function<JValue(JavaObjectState* self, const JArgs& args)> fn;  // self null for statics
};

// One Java class: its name and members. Built once by a library, then read-only.
class JavaClassDef {
 public:
  explicit JavaClassDef(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  JavaClassDef& StaticMethod(const std::string& name, std::vector<JType> args, JType result,
                             std::function<JValue(const JArgs&)> fn);
  JavaClassDef& StaticField(const std::string& name, JType type, std::function<JValue()> getter);
  // Fields of new objects of this class (constructor without arguments), with their types.
  JavaClassDef& Field(const std::string& name, JType type, JValue initial = {});
  JavaClassDef& Method(const std::string& name, std::vector<JType> args, JType result,
                       std::function<JValue(JavaObjectState& self, const JArgs& args)> fn);

  // Every failure throws JavaException with a Java-like message.
  JValue CallStatic(const std::string& method, const JArgs& args, JType result) const;
  JValue GetStatic(const std::string& field, JType type) const;
  JValue Call(JavaObjectState& self, const std::string& method, const JArgs& args, JType result) const;
  std::shared_ptr<JavaObjectState> NewObject() const;
  void SetField(JavaObjectState& self, const std::string& field, const JValue& value) const;
  JValue GetField(const JavaObjectState& self, const std::string& field, JType type) const;

 private:
  struct Overloads;
  const JavaMethod& Resolve(const std::vector<std::pair<std::string, JavaMethod>>& methods, bool is_static,
                            const std::string& method, const JArgs& args, JType result) const;

  std::string name_;
  std::vector<std::pair<std::string, JavaMethod>> statics_, methods_;
  std::vector<std::pair<std::string, std::pair<JType, std::function<JValue()>>>> static_fields_;
  std::vector<std::pair<std::string, std::pair<JType, JValue>>> fields_;
};

class AndroidEnvironment {
 public:
  // True when a native environment is there (see the top of this file).
  static bool present();
  // Forces the environment on or off; nullopt follows the application's platform again.
  static void SetPresent(std::optional<bool> present);

  // Adds or replaces a class (libraries at load; tests add their own).
  static void RegisterClass(std::shared_ptr<JavaClassDef> cls);
  static void UnregisterClass(const std::string& name);
  // The class by name. Throws JavaException without a native environment or when unknown.
  static std::shared_ptr<const JavaClassDef> FindClass(const std::string& name);
  // The class of a Java object (registered or not; an unregistered one has no members).
  static std::shared_ptr<const JavaClassDef> ClassOf(const JavaObjectState& object);

  // Handles the game holds now (classes, objects, proxies handed to Java); 0 when all released.
  static int liveHandles();
  static void AddHandle();
  static void ReleaseHandle();

  // Presence back to the platform's; the registered classes stay.
  static void ResetForTests();
};

}  // namespace kiln::android
