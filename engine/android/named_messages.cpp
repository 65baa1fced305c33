/*
 * Carries text messages from any thread to the components of a named scene object. Send queues a
 * Deliver call on the main thread, which looks the object up at delivery time and offers the
 * message to its live components.
 */
#include "engine/android/named_messages.h"

#include "engine/core/game_object.h"
#include "engine/platform/debug.h"
#include "engine/platform/tasks.h"

namespace kiln {

void NamedMessages::Send(const std::string& object_name, const std::string& method, const std::string& text) {
  // Captures copies, because the caller's strings may be gone when the job runs.
  MainThread::Post([object_name, method, text] { Deliver(object_name, method, text); });
}

bool NamedMessages::Deliver(const std::string& object_name, const std::string& method, const std::string& text) {
  GameObject* target = GameObject::Find(object_name);
  if (!target) {
    Debug::LogWarning("NamedMessages: no active object \"" + object_name + "\"; message \"" + method + "\" dropped");
    return false;
  }
  bool taken = false;
  // A receiver may add or remove components; take the list first.
  std::vector<Component*> components;
  for (const auto& c : target->components())
    if (!c->destroyed()) components.push_back(c.get());
  // The call stands left of ||, so later receivers still get the message after one has taken it.
  for (Component* c : components)
    if (auto* receiver = dynamic_cast<MessageReceiver*>(c)) taken = receiver->ReceiveMessage(method, text) || taken;
  if (!taken) Debug::LogWarning("NamedMessages: \"" + object_name + "\" has no receiver of \"" + method + "\"");
  return taken;
}

}  // namespace kiln
