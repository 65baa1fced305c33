/*
 * Keeps the live rows of two kinds in static lists and runs the text rows. Init lists a row and
 * cuts its short text, OnTap swaps the texts, and Update later fits the height and resets the copy
 * button. The destructors call OnDestroy again, so listed_ makes the removal happen once.
 */
#include "testertools/log_entry.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/routine/time.h"
#include "engine/ui/gui_utility.h"
#include "engine/ui/rect_transform.h"
#include "testertools/sdk_debugging_entry.h"

namespace Quorvik {

std::vector<LogEntry*> LogEntry::instances() {
  std::vector<LogEntry*> live;
  for (LogEntry* e : instances_)
    if (!e->destroyed()) live.push_back(e);
  return live;
}

std::vector<SDKDebuggingLogEntry*> SDKDebuggingLogEntry::instances() {
  std::vector<SDKDebuggingLogEntry*> live;
  for (SDKDebuggingLogEntry* e : instances_)
    if (!e->destroyed()) live.push_back(e);
  return live;
}

LogEntry::~LogEntry() { OnDestroy(); }
SDKDebuggingLogEntry::~SDKDebuggingLogEntry() { OnDestroy(); }

void LogEntry::Init() {
  if (!listed_) instances_.push_back(this);
  listed_ = true;
  if (!text) text = gameObject()->GetComponent<kiln::Text>();
  full_text = text ? text->text : "";
  // Without a newline find returns npos and substr keeps the whole text; a first line of 130
  // characters becomes 100 plus "...".
  short_text = full_text.substr(0, full_text.find('\n'));
  if (short_text.size() > 100) short_text = short_text.substr(0, 100) + "...";
  show_full = false;
  if (text) text->text = short_text;
  update_size = true;
}

void LogEntry::OnTap() {
  show_full = !show_full;
  if (text) text->text = show_full ? full_text : short_text;
  update_size = true;
}

void LogEntry::CopyToClipboard() {
  if (copy_button_text) copy_button_text->text = "Coppied!";
  kiln::GUIUtility::set_systemCopyBuffer(full_text);
  coppy_button_timer = 3;
}

void LogEntry::Update() {
  if (coppy_button_timer > 0) {
    // Unscaled time runs on while the game is paused, and the 0.1 s cap makes the 3 s last about
    // 30 frames or more.
    coppy_button_timer -= std::min(kiln::Time::unscaledDeltaTime(), 0.1f);
    if (coppy_button_timer <= 0 && copy_button_text) copy_button_text->text = "Copy";
  }
  // The flag waits here until a text exists.
  if (update_size && text) {
    update_size = false;
    if (auto* rt = gameObject()->GetComponent<kiln::RectTransform>())
      rt->set_sizeDelta({rt->sizeDelta().x, text->preferredHeight() + 10});
  }
}

void LogEntry::OnDestroy() {
  if (listed_) instances_.erase(std::remove(instances_.begin(), instances_.end(), this), instances_.end());
  listed_ = false;
}

void SDKDebuggingLogEntry::Init(int f) {
  filter = f;
  // A filter that matches no switch leaves the row hidden; with several matches the last one
  // decides.
  bool visible = false;
  for (const auto& row : SDKDebuggingEntry::instances())
    if (row->filter == f) visible = row->isEnabled;
  gameObject()->SetActive(visible);
  if (!listed_) instances_.push_back(this);
  listed_ = true;
}

void SDKDebuggingLogEntry::OnDestroy() {
  if (listed_) instances_.erase(std::remove(instances_.begin(), instances_.end(), this), instances_.end());
  listed_ = false;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::LogEntry)
KILN_REGISTER(Quorvik::SDKDebuggingLogEntry)
