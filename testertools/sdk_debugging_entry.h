#pragma once
// SDKDebuggingEntry: the switch row of one kit service in the tester console's SDK Debugging
// tab. The switch is the saved int "SDKDebugging_<service>_enabled" (1 on, 0 off) that
// SDKDebug::IsServiceInTestMode reads. The row keeps its texts and colour as plain values; the
// console's widgets show them once the console exists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sdk_debug.h"
#include "engine/core/math.h"

namespace Quorvik {

class SDKDebuggingEntry : public std::enable_shared_from_this<SDKDebuggingEntry> {
 public:
  static inline const std::string TEXT_ENABLED = "Enabled";
  static inline const std::string TEXT_DISABLED = "Disabled";

  // Every row made, in order; rows are never removed.
  static std::vector<std::shared_ptr<SDKDebuggingEntry>>& instances();
  // Makes a row, appends it to instances() and initialises it.
  static std::shared_ptr<SDKDebuggingEntry> Create(ServiceName service);

  // Joins instances() (when held by a shared_ptr), reads the saved switch, writes the texts.
  void Init(ServiceName service);
  // The switch button: flips, stores 1 or 0, rewrites the texts, shows or hides the service's
  // log rows through onFilterChanged.
  void OnClick();

  int filter = 0;  // the ServiceName value
  bool isEnabled = false;
  std::string textTitle;
  std::string textButton;
  kiln::Color imgColor = kiln::Color::white();
  // Set by the log tab: shows (true) or hides the rows of `filter`.
  std::function<void(int filter, bool visible)> onFilterChanged;

 private:
  void Refresh();
};

}  // namespace Quorvik
