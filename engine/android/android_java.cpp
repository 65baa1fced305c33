/*
 * Ties the game's class and object handles to the registered definitions and counts each live one
 * once. A constructor finds the definition before it holds the count, so a failed lookup throws
 * with nothing counted. Dispose drops the pointers and the count together, and later calls throw
 * because they reach the definition through checked accessors.
 */
#include "engine/android/android_java.h"

#include "engine/platform/debug.h"

namespace kiln::android {

JValue AndroidJavaProxy::Invoke(const std::string& method, const JArgs& args) {
  Debug::LogWarning("AndroidJavaProxy: " + interface_name_ + " has no method \"" + method + "\"; the call returns null");
  return {};
}

// Gives up its own count, then takes over the flag of the source, so the move itself adds nothing
// to the total.
JavaHandle& JavaHandle::operator=(JavaHandle&& o) noexcept {
  if (this != &o) {
    Release();
    held_ = std::exchange(o.held_, false);
  }
  return *this;
}

// The flag makes repeated calls harmless: two Holds count one handle, and Release gives back one.
void JavaHandle::Hold() {
  if (held_) return;
  held_ = true;
  AndroidEnvironment::AddHandle();
}

void JavaHandle::Release() {
  if (!held_) return;
  held_ = false;
  AndroidEnvironment::ReleaseHandle();
}

AndroidJavaClass::AndroidJavaClass(const std::string& name) : cls_(AndroidEnvironment::FindClass(name)) { handle_.Hold(); }

const std::string& AndroidJavaClass::name() const { return Def().name(); }

void AndroidJavaClass::Dispose() {
  cls_.reset();
  handle_.Release();
}

const JavaClassDef& AndroidJavaClass::Def() const {
  if (!cls_) throw JavaException("the class handle was released");
  return *cls_;
}

AndroidJavaObject::AndroidJavaObject(const std::string& class_name) {
  cls_ = AndroidEnvironment::FindClass(class_name);
  state_ = cls_->NewObject();
  handle_.Hold();
}

AndroidJavaObject::AndroidJavaObject(std::shared_ptr<JavaObjectState> state) : state_(std::move(state)) {
  if (state_) {
    cls_ = AndroidEnvironment::ClassOf(*state_);
    handle_.Hold();
  }
}

std::string AndroidJavaObject::className() const { return state_ ? state_->className() : ""; }

void AndroidJavaObject::Dispose() {
  state_.reset();
  cls_.reset();
  handle_.Release();
}

JavaObjectState& AndroidJavaObject::Self() const {
  if (!state_) throw JavaException("java.lang.NullPointerException: the object is null or was released");
  return *state_;
}

const JavaClassDef& AndroidJavaObject::ClassOf() const {
  // Called for its null check. cls_ is set and cleared together with state_, so it can be
  // dereferenced once this passes.
  Self();
  return *cls_;
}

namespace detail {
void BadResult(const char* what, const JValue& v) {
  throw JavaException(std::string("java.lang.ClassCastException: ") + what + " gave " + Describe(v));
}
}  // namespace detail

}  // namespace kiln::android
