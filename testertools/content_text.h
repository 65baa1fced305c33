#pragma once
// ContentText: a console tab that is a list of text rows (Logs, Versions, SDK Debugging Logs).
// It keeps at most rows_limit rows, shown or hidden, follows the newest row while the tester is
// at the bottom, and copies or saves its text for a report.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace Quorvik {

class ContentText : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContentText, kiln::MonoBehaviour)

 public:
  // Adds a row drawn in log_colors[color_index]; `filter` is a service for SDK rows, else -1.
  void AddLog(const std::string& text, int color_index, int filter);
  void ChangePauseState();
  void CopyLogs(bool debug_logs);
  void SaveLogs(bool debug_logs);
  // The texts that are copied and saved: every row of every text tab, hidden ones included.
  static std::string GetLogsText();
  static std::string GetDebugLogsText();

  int rowCount() const;

  void OnEnable() override;
  void Update() override;

  kiln::RectTransform* transform_content_list = nullptr;
  kiln::GameObject* row_template = nullptr;  // none: a plain text row
  kiln::ScrollRect* scrollRect = nullptr;
  kiln::RectTransform* rt = nullptr;
  kiln::Text* stop_button_text = nullptr;
  std::vector<kiln::Color> log_colors;
  bool isSDKLogs = false;
  int rows_limit = 50;
  int shouldScrollDown = 0;

 private:
  void Prune();
  void DrainSDKQueue();
  void ScrollToBottom();
};

}  // namespace Quorvik
