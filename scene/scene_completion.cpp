/*
 * Writes records of finished scenes to saved data and switches objects by them. Two separate key
 * families exist: one by scene name, written by SetSceneCompleted and read by
 * DisableIfSceneIncomplete in Start, and one by scene number, written by
 * SceneLockData::CheckScene. CheckScene walks parallel lists in which one index describes one
 * show/hide rule. NextSceneButton uses no saved data and only passes a press on to GameManager.
 */
#include "scene/scene_completion.h"

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/scene/scene_manager.h"
#include "scene/game_manager.h"

namespace Vellum {

using Quorvik::SavedData;

void SetSceneCompleted::Set() {
  if (kiln::Scene* s = kiln::SceneManager::GetActiveScene()) SavedData::SetInt(s->name + "_completed", 1);
}

void SceneLockData::Awake() { s_instance.reset(this); }

// Scene 3 with image "7", action "show" and object "12" gives
// "scene_completed_3_res_7_action_show12". Stored keys depend on this exact text.
std::string SceneLockData::Key(int scene, size_t i, const std::string& action) const {
  return "scene_completed_" + std::to_string(scene) + "_res_" + show_hide_img_id_list[i] + "_action_" + action +
         show_hide_obj_id_list[i];
}

namespace {
std::string Opposite(const std::string& action) {
  if (action == "show") return "hide";
  if (action == "hide") return "show";
  if (action == "unlock") return "lock";
  if (action == "lock") return "unlock";
  if (action == "hard_hide") return "hard_show";
  if (action == "hard_show") return "hard_hide";
  // An unknown action has no opposite; CheckScene then clears nothing for it.
  return "";
}
}  // namespace

void SceneLockData::CheckScene(int sceneId) {
  for (int id : unlock_scenes)
    if (id == sceneId) {
      std::string key = "completed_scene_id_" + std::to_string(sceneId);
      if (!SavedData::HasKey(key)) SavedData::SetString(key, "true");
    }
  for (int id : completed_scenes)
    if (id == sceneId) {
      // The stored value is the running count over all listed scenes, not a count for this scene.
      ++completedSceneCount;
      SavedData::SetInt("completed_scene_" + std::to_string(sceneId), completedSceneCount);
    }
  // The shortest list sets the bound, so an incomplete rule at the end of a longer list is
  // ignored.
  size_t n = std::min({show_hide_scenes_id_list.size(), show_hide_img_id_list.size(), show_hide_action_list.size(),
                       show_hide_obj_id_list.size()});
  for (size_t i = 0; i < n; ++i) {
    if (show_hide_scenes_id_list[i] != sceneId) continue;
    std::string k = Key(sceneId, i, show_hide_action_list[i]);
    // A rule already recorded is skipped, including the clearing of its opposites.
    if (!SavedData::GetString(k, "").empty()) continue;
    SavedData::SetString(k, "true");
    std::string opposite = Opposite(show_hide_action_list[i]);
    if (opposite.empty()) continue;
    for (size_t j = 0; j < n; ++j)
      if (show_hide_action_list[j] == opposite) ResetValue(j, opposite, i);
  }
}

void SceneLockData::ResetValue(size_t j, const std::string& action, size_t i) {
  if (j >= show_hide_scenes_id_list.size() || i >= show_hide_img_id_list.size() || i >= show_hide_obj_id_list.size()) return;
  std::string k = Key(show_hide_scenes_id_list[j], i, action);
  if (SavedData::HasKey(k)) SavedData::DeleteKey(k);
}

void DisableIfSceneIncomplete::Start() {
  // One incomplete scene is enough to switch the object off; an empty list leaves it active.
  for (const std::string& name : scenesToCheck)
    if (SavedData::GetInt(name + "_completed", 0) <= 0) {
      gameObject()->SetActive(false);
      return;
    }
  gameObject()->SetActive(true);
}

void NextSceneButton::Start() {
  if (kiln::Registry<kiln::Component>::Instance().Has("CircleCollider2D")) gameObject()->AddComponent("CircleCollider2D");
}

void NextSceneButton::OnMouseDown() { GameManager::LoadNextScene(); }

}  // namespace Vellum

KILN_REGISTER(Vellum::SetSceneCompleted)
KILN_REGISTER(Vellum::SceneLockData)
KILN_REGISTER(Vellum::DisableIfSceneIncomplete)
KILN_REGISTER(Vellum::NextSceneButton)
