/*
 * Registers the player, activity and context classes with the simulated Android environment during
 * static initialization, so that a caller can go from the static field currentActivity to the
 * activity and from there to its context.
 */
#include "engine/android/player_activity.h"

#include "engine/android/android_environment.h"

namespace kiln::android {

namespace {

bool Register() {
  // Both objects are made once and captured by the lambdas, so repeated lookups return the same
  // instance.
  auto context = std::make_shared<JavaObjectState>(CONTEXT_CLASS);
  auto activity = std::make_shared<JavaObjectState>(ACTIVITY_CLASS);
  auto activity_class = std::make_shared<JavaClassDef>(ACTIVITY_CLASS);
  activity_class->Method("getApplicationContext", {}, JType::Object,
                         [context](JavaObjectState&, const JArgs&) { return JValue{context}; });
  auto player = std::make_shared<JavaClassDef>(KILN_ACTIVITY_CLASS);
  player->StaticField("currentActivity", JType::Object, [activity] { return JValue{activity}; });
  AndroidEnvironment::RegisterClass(activity_class);
  AndroidEnvironment::RegisterClass(std::make_shared<JavaClassDef>(CONTEXT_CLASS));
  AndroidEnvironment::RegisterClass(player);
  return true;
}

[[maybe_unused]] const bool registered = Register();

}  // namespace

}  // namespace kiln::android
