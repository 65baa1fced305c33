/*
 * Turns log lines into a scrolling column of rows and gathers their texts for the clipboard or a
 * file. Lines arrive through AddLog, called directly or from DrainSDKQueue, which empties the
 * static queue of ContentSDKDebugging on a page marked isSDKLogs. Each new row is followed by
 * Prune, and by a scroll when the view was near the bottom. Copying and saving read the shared
 * LogEntry list instead of this page's children, so is_debug_log alone decides which text a row
 * joins.
 */
#include "testertools/content_text.h"

#include <ctime>

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "core/file_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_utility.h"
#include "engine/ui/layout_rebuilder.h"
#include "testertools/console.h"
#include "testertools/content_sdk_debugging.h"
#include "testertools/debug_console.h"
#include "testertools/log_entry.h"

namespace Quorvik {

namespace {
// Fallback row when no row_template is set. It carries its own height of 20 and a Button, which
// AddLog needs to make the row tappable.
kiln::GameObject* PlainRow() {
  kiln::GameObject* go = kiln::GameObject::Create("LogEntry");
  auto* rt = go->AddComponent<kiln::RectTransform>();
  rt->set_sizeDelta({0, 20});
  auto* t = go->AddComponent<kiln::Text>();
  t->fontSize = 12;
  go->AddComponent<kiln::Button>();
  return go;
}
}  // namespace

// The row's text, colour and debug flag are all in place before entry->Init runs. A color_index
// outside log_colors leaves the label's own colour.
void ContentText::AddLog(const std::string& text, int color_index, int filter) {
  if (!transform_content_list) transform_content_list = gameObject()->GetComponent<kiln::RectTransform>();
  kiln::GameObject* row = row_template ? kiln::Instantiate(row_template, transform_content_list) : PlainRow();
  if (!row_template) row->transform()->SetParent(transform_content_list, false);
  row->SetActive(true);
  auto* entry = row->GetComponent<LogEntry>();
  if (!entry) entry = row->AddComponent<LogEntry>();
  if (!entry->text) entry->text = row->GetComponentInChildren<kiln::Text>(true);
  if (entry->text) {
    entry->text->text = text;
    if (color_index >= 0 && color_index < static_cast<int>(log_colors.size()))
      entry->text->color = log_colors[color_index];
  }
  // A filter of 0 or more also moves the row from GetLogsText to GetDebugLogsText.
  if (filter >= 0) {
    row->AddComponent<SDKDebuggingLogEntry>()->Init(filter);
    entry->is_debug_log = true;
  }
  entry->Init();
  if (auto* b = row->GetComponent<kiln::Button>()) b->onClick.AddListener([entry] { entry->OnTap(); });
  // Every tab is held to its limit at once, shown or hidden, so rows never grow for good.
  Prune();
  // Position 0 is the bottom, so this asks whether the view is within 40 units of it: at a height
  // of 400 the limit is 0.1. A tester who has scrolled further up keeps their place.
  if (scrollRect && rt && rt->rect().height > 0 && scrollRect->normalizedPosition().y <= 40 / rt->rect().height) {
    ScrollToBottom();
    shouldScrollDown = 3;
  }
}

int ContentText::rowCount() const { return transform_content_list ? transform_content_list->childCount() : 0; }

void ContentText::Prune() {
  // Child 0 is the oldest row. With a limit of 50, the 51st row removes one. The loop ends because
  // DestroyImmediate lowers childCount at once; a deferred destroy would keep it spinning.
  while (transform_content_list && transform_content_list->childCount() > rows_limit)
    kiln::DestroyImmediate(transform_content_list->GetChild(0)->gameObject());
}

void ContentText::ScrollToBottom() {
  if (!scrollRect) return;
  // The layout is rebuilt first, so that the bottom is measured with the newest rows included.
  if (transform_content_list) kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(transform_content_list);
  kiln::Vector2 p = scrollRect->normalizedPosition();
  scrollRect->set_normalizedPosition({p.x, 0});
}

// Takes the oldest line first, so the newest ends up lowest. The service number becomes the row's
// filter.
void ContentText::DrainSDKQueue() {
  if (!isSDKLogs) return;
  SDKLog line(ServiceName{}, "", {});
  while (ContentSDKDebugging::TakeOldestLog(line))
    AddLog(line.DisplayText(), 0, static_cast<int>(line.service_name));
}

void ContentText::OnEnable() {
  DrainSDKQueue();
  ScrollToBottom();
  shouldScrollDown = 3;
  if (scrollRect) scrollRect->set_normalizedPosition({0, 0});
}

void ContentText::Update() {
  Prune();
  DrainSDKQueue();
  // Scrolls again on three updates, 3 to 0, to catch layout changes that settle after the row was
  // added.
  if (shouldScrollDown > 0) {
    --shouldScrollDown;
    ScrollToBottom();
  }
}

void ContentText::ChangePauseState() {
  DebugConsole* dc = DebugConsole::instance();
  if (!dc || !dc->console) return;
  // The flag belongs to the shared Console, so a pause here reaches beyond this page. The label
  // names what the next tap will do.
  dc->console->logsActive = !dc->console->logsActive;
  if (stop_button_text) stop_button_text->text = dc->console->logsActive ? "Pause Logs" : "Continue Logs";
}

std::string ContentText::GetDebugLogsText() {
  std::string out;
  for (LogEntry* e : LogEntry::instances())
    if (e->is_debug_log) out += e->full_text + "\n";
  return out;
}

std::string ContentText::GetLogsText() {
  if (DebugConsole* dc = DebugConsole::instance(); dc && dc->console) {
    Console* c = dc->console;
    // The settings and ad state are sent through HandleLog before the rows are gathered, so rows
    // made from them can be part of the result.
    if (AppConfig::has_data) {
      const auto* s = &AppConfig::settings;
      auto tf = [](bool b) { return std::string(b ? "True" : "False"); };
      c->HandleLog("AppConfig.settings.ads_enabled: " + tf(s->ads_enabled), "", kiln::LogType::Log);
      c->HandleLog("AppConfig.settings.rewarded_ads_enabled: " + tf(s->rewarded_ads_enabled), "", kiln::LogType::Log);
      c->HandleLog("AppConfig.settings.interstitial_ads_enabled: " + tf(s->interstitial_ads_enabled), "",
                   kiln::LogType::Log);
    }
    c->HandleLog("AdServices.state: " + std::to_string(AdServices::state), "", kiln::LogType::Log);
  }
  std::string out;
  for (LogEntry* e : LogEntry::instances())
    if (!e->is_debug_log) out += e->full_text + "\n";
  return out;
}

void ContentText::CopyLogs(bool debug_logs) {
  kiln::GUIUtility::set_systemCopyBuffer(debug_logs ? GetDebugLogsText() : GetLogsText());
  // Logged after the text was taken, so this message is not in the copy.
  kiln::Debug::Log("Logs were coppied");
}

void ContentText::SaveLogs(bool debug_logs) {
  std::string text = debug_logs ? GetDebugLogsText() : GetLogsText();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char hm[8];
  std::snprintf(hm, sizeof hm, "%02d:%02d", local.tm_hour, local.tm_min);
  std::string name = kiln::Application::identifier() + "_" + hm + (debug_logs ? "_sdk_logs" : "_logs");
  std::string path = kiln::Application::persistentDataPath() + "/_" + name + ".txt";
  // The path is captured by value because the write may finish after this method has returned.
  FileWrapper::WriteFileAsync(path, text, [path](FileTaskCode code) {
    if (code == FileTaskCode::Success) kiln::Debug::Log("Logs were saved in: " + path);
  });
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ContentText)
