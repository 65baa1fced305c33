// StatusBarController: the store of status values 0..1 (how clean, how fed ...) and their
// time stamps in saved data. A missing value reads as 0.5. Values are written in the invariant
// form ("0.75") so that a change of the device language never misreads them.
#pragma once

#include <string>

namespace Vellum {

class Template;

class StatusBarController {
 public:
  static float GetStatValue(const std::string& statId);
  // Stores the value (not clamped) and an empty text under statId + "_history_" + the value.
  static void SetStatValue(const std::string& statId, float value);
  static void SetInitialStatusValue(const std::string& statId, float initialValue);
  static void SetStatTimestamp(const std::string& statId);
  static int GetStatTimestamp(const std::string& statId);
  // The current time stamp under the template's sceneID (the active template for the first
  // form); a template without a sceneID has no key.
  static void SetTemplateTimestamp();
  static void SetTemplateTimestamp(const Template* t);
  static int GetTemplateTimestamp();
  static int GetTemplateTimestamp(const Template* t);
  // The stored text of a value (also the suffix of its history key).
  static std::string ValueText(float v);
  // Seconds since 1970-01-01 UTC by the engine's wall clock.
  static int CurrentTimestamp();
};

}  // namespace Vellum
