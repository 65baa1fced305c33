#pragma once
// Console: the tab host of the debug console. A row of menu buttons along the top edge and one
// page per tab below; a button shows its page and hides the others.
#include <string>
#include <vector>

#include "engine/platform/debug.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace Quorvik {

class ContentAds;
class ContentGeneral;
class ContentStats;
class ContentText;
class ContentSDKDebugging;

class Console : public kiln::MonoBehaviour {
  KILN_COMPONENT(Console, kiln::MonoBehaviour)

 public:
  // Clones `page_template` (an empty page when none) as "Tab-<name>" and a menu button
  // "Button-<name>" that shows it; returns the page.
  kiln::GameObject* AddTab(const std::string& name, kiln::GameObject* page_template);
  void RemoveTab(const std::string& name);
  void ShowCustomTab(kiln::GameObject* page);
  void HideAllTabs();
  void ShowHideButtons();
  void UpdateSizes(bool after_destroying);

  // Engine log messages become rows of the Logs tab while logsActive.
  void HandleLog(const std::string& message, const std::string& stack_trace, kiln::LogType type);
  void LogVersion(const std::string& text);

  void Awake() override;
  // The canvas has its size by the time the window shows: the menu is laid out again.
  void OnEnable() override { UpdateSizes(false); }

  kiln::GridLayoutGroup* navigation_menu_layout = nullptr;
  kiln::RectTransform* parent_canvas = nullptr;
  kiln::RectTransform* navigation_menu = nullptr;
  kiln::GameObject* button_template = nullptr;  // none: a plain button with a text child

  ContentAds* content_ads = nullptr;
  ContentText* content_versions = nullptr;
  ContentText* content_logs = nullptr;
  ContentStats* content_stats = nullptr;
  ContentSDKDebugging* content_sdk_debugging = nullptr;
  ContentText* content_sdk_debugging_logs = nullptr;
  kiln::GameObject* content_integration_tests = nullptr;
  kiln::GameObject* content_saved_data = nullptr;
  ContentGeneral* content_general = nullptr;

  std::vector<kiln::GameObject*> custom_tabs;
  std::vector<kiln::GameObject*> custom_tabs_buttons;
  bool logsActive = true;
  bool buttons_enabled = false;
};

}  // namespace Quorvik
