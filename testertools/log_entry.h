#pragma once
// LogEntry: one row of a console text tab. It shows the first line of its text (at most 100
// characters) and the whole text after a tap; another tap folds it again.
#include <string>
#include <vector>

#include "engine/routine/mono_behaviour.h"
#include "engine/ui/text.h"

namespace Quorvik {

class LogEntry : public kiln::MonoBehaviour {
  KILN_COMPONENT(LogEntry, kiln::MonoBehaviour)

 public:
  // Every live row of every text tab, in order of creation.
  static std::vector<LogEntry*> instances();

  void Init();
  // The row's tap: flips between the short and the full text.
  void OnTap();
  void CopyToClipboard();
  void Update() override;
  void OnDestroy() override;
  // Rows under a hidden tab may never wake, so they also leave the list when they go.
  ~LogEntry() override;

  kiln::Text* text = nullptr;
  kiln::Text* copy_button_text = nullptr;
  std::string full_text;
  std::string short_text;
  bool show_full = false;
  bool is_debug_log = false;
  bool update_size = true;
  float coppy_button_timer = -1;

 private:
  static inline std::vector<LogEntry*> instances_;
  bool listed_ = false;
};

// Marks a row of the SDK log tab with its service; the service's switch shows or hides it.
class SDKDebuggingLogEntry : public kiln::MonoBehaviour {
  KILN_COMPONENT(SDKDebuggingLogEntry, kiln::MonoBehaviour)

 public:
  static std::vector<SDKDebuggingLogEntry*> instances();
  void Init(int filter);
  void OnDestroy() override;
  ~SDKDebuggingLogEntry() override;
  int filter = 0;

 private:
  static inline std::vector<SDKDebuggingLogEntry*> instances_;
  bool listed_ = false;
};

}  // namespace Quorvik
