#include "scene/status_bar_controller.h"

#include <charconv>
#include <chrono>

#include "core/math_utils.h"
#include "core/saved_data.h"
#include "engine/routine/time.h"
#include "scene/template.h"

namespace Vellum {

using Quorvik::SavedData;

// The shortest text that reads back as the same float, always with a '.' ("0.3", "0.125"):
// the device language never changes how a value is written, so a value written under one
// language reads back under another, and equal values always give the same history key.
std::string StatusBarController::ValueText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

float StatusBarController::GetStatValue(const std::string& statId) {
  if (!SavedData::HasKey(statId)) return 0.5f;
  return Quorvik::MathUtils::ParseFloat(SavedData::GetString(statId), 0.0f);
}

void StatusBarController::SetStatValue(const std::string& statId, float value) {
  std::string text = ValueText(value);
  SavedData::SetString(statId, text);
  SavedData::SetString(statId + "_history_" + text, "");
}

void StatusBarController::SetInitialStatusValue(const std::string& statId, float initialValue) {
  if (!SavedData::HasKey(statId)) SetStatValue(statId, initialValue);
}

int StatusBarController::CurrentTimestamp() {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(kiln::Time::Now().time_since_epoch()).count());
}

void StatusBarController::SetStatTimestamp(const std::string& statId) {
  SavedData::SetInt("last_active_" + statId, CurrentTimestamp());
}

int StatusBarController::GetStatTimestamp(const std::string& statId) {
  return SavedData::GetInt("last_active_" + statId, CurrentTimestamp());
}

void StatusBarController::SetTemplateTimestamp() { SetTemplateTimestamp(Template::activeTemplate()); }

void StatusBarController::SetTemplateTimestamp(const Template* t) {
  if (t && !t->sceneID.empty()) SavedData::SetInt(t->sceneID, CurrentTimestamp());
}

int StatusBarController::GetTemplateTimestamp() { return GetTemplateTimestamp(Template::activeTemplate()); }

int StatusBarController::GetTemplateTimestamp(const Template* t) {
  return t && !t->sceneID.empty() ? SavedData::GetInt(t->sceneID, CurrentTimestamp()) : CurrentTimestamp();
}

}  // namespace Vellum
