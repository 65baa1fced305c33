/*
 * Forwards a component's questions about its owner to the game object, giving null, an empty name
 * or "Untagged" while it has none. Also holds the table of execution orders by class name, and
 * passes a behaviour's enabled changes on to the world.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <unordered_map>

namespace kiln {

namespace {
// Built on first use, so KILN_EXECUTION_ORDER initialisers in other .cpp files can fill it
// whatever order static initialisation takes.
std::unordered_map<std::string, int>& Orders() {
  static auto* orders = new std::unordered_map<std::string, int>();
  return *orders;
}
}  // namespace

void ExecutionOrder::Set(const std::string& className, int order) { Orders()[className] = order; }

// Leaves `order` untouched on a miss; executionOrder() then asks the base class.
bool ExecutionOrder::Find(const char* className, int& order) {
  auto& m = Orders();
  if (m.empty()) return false;
  auto it = m.find(className);
  if (it == m.end()) return false;
  order = it->second;
  return true;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name : empty;
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

void Behaviour::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!destroyed()) World::OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace kiln
