/*
 * Reads the values worth keeping, clears the saved data, writes them back and sets a marker that
 * makes later starts return early.
 */
#include "scene/update_controller.h"

#include "core/saved_data.h"

namespace Vellum {

void UpdateController::Start() {
  using Quorvik::SavedData;
  if (SavedData::GetInt("update_completed", 0) == 1) return;
  const int coins = SavedData::GetInt("coins", 0);
  const int nextDay = SavedData::GetInt("NextDay", 0);
  const int days = SavedData::GetInt("DaysInARow", 0);
  // Presence is noted apart from the value, so a key that was absent stays absent instead of being
  // written with the default 1.
  const bool imported = SavedData::HasKey("AIR_data_loaded");
  const int importedValue = SavedData::GetInt("AIR_data_loaded", 1);
  SavedData::Clear();
  SavedData::SetInt("coins", coins);
  SavedData::SetInt("NextDay", nextDay);
  SavedData::SetInt("DaysInARow", days);
  if (imported) SavedData::SetInt("AIR_data_loaded", importedValue);
  SavedData::SetInt("update_completed", 1);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::UpdateController)
