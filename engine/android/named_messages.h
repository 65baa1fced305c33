#pragma once
// Named messages to a scene object: a native library answers by naming a scene object and a
// method, with one text. Any thread may send; the message is delivered on the main thread, at
// its next drain of the main-thread queue, to the active object of that name: every component
// on it that is a MessageReceiver and has a method of that name gets the text.
#include <string>

namespace kiln {

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Runs the method `method` with `text` and returns true, or returns false when this
  // component has no method of that name.
  virtual bool ReceiveMessage(const std::string& method, const std::string& text) = 0;
};

struct NamedMessages {
  // Queues the message for the main thread.
  static void Send(const std::string& object_name, const std::string& method, const std::string& text);
  // Delivers now (main thread). False, with a warning, when no active object has the name or no
  // component on it has the method.
  static bool Deliver(const std::string& object_name, const std::string& method, const std::string& text);
};

}  // namespace kiln
