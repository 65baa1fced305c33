#pragma once
// Links the operating system hands the application: the address it was started through (empty
// when none) and the activation event raised when a link arrives while it runs. The player sets
// them from --deep-link; tests set them directly. Safe from any thread; listeners run on the
// raising thread, outside the lock, in the order added.
#include <functional>
#include <string>

namespace kiln {

struct DeepLinks {
  // The application's launch address; "" when it was not started through a link.
  static std::string absoluteURL();
  static void SetLaunchURL(const std::string& url);

  static int AddActivatedListener(std::function<void(const std::string& url)> listener);
  static void RemoveListener(int id);
  // A link arrives while the application runs: it becomes absoluteURL and every listener hears it.
  static void RaiseActivated(const std::string& url);

  static void ResetForTests();
};

}  // namespace kiln
