// Scene completion records kept in saved data besides the scene status list:
//  - SetSceneCompleted: "<active scene name>_completed" = 1 when the template completes or skips.
//  - SceneLockData: unlock, completion-count and show/hide keys by scene number, written when a
//    template finishes (its TimeOut).
//  - DisableIfSceneIncomplete: keeps its object active only when all named scenes are completed.
//  - NextSceneButton: a touch goes to the next scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"

namespace Vellum {

class SetSceneCompleted : public kiln::MonoBehaviour {
  KILN_COMPONENT(SetSceneCompleted, kiln::MonoBehaviour)

 public:
  void Set();
};

class SceneLockData : public kiln::MonoBehaviour {
  KILN_COMPONENT(SceneLockData, kiln::MonoBehaviour)

 public:
  // The last one created; absent once its object is destroyed.
  static SceneLockData* instance() { return s_instance.get(); }

  std::vector<int> unlock_scenes;
  std::vector<int> completed_scenes;
  int completedSceneCount = 0;
  std::vector<int> show_hide_scenes_id_list;
  std::vector<std::string> show_hide_img_id_list;
  std::vector<std::string> show_hide_action_list;
  std::vector<std::string> show_hide_obj_id_list;

  void Awake() override;
  void CheckScene(int sceneId);
  // Clears "scene_completed_<scene j>_res_<img i>_action_<action><obj i>" when it holds a value.
  void ResetValue(size_t j, const std::string& action, size_t i);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("unlock_scenes", &SceneLockData::unlock_scenes)
        .add("completed_scenes", &SceneLockData::completed_scenes)
        .add("completedSceneCount", &SceneLockData::completedSceneCount)
        .add("show_hide_scenes_id_list", &SceneLockData::show_hide_scenes_id_list)
        .add("show_hide_img_id_list", &SceneLockData::show_hide_img_id_list)
        .add("show_hide_action_list", &SceneLockData::show_hide_action_list)
        .add("show_hide_obj_id_list", &SceneLockData::show_hide_obj_id_list);
  }

 private:
  std::string Key(int scene, size_t i, const std::string& action) const;
  static inline kiln::Ref<SceneLockData> s_instance;
};

class DisableIfSceneIncomplete : public kiln::MonoBehaviour {
  KILN_COMPONENT(DisableIfSceneIncomplete, kiln::MonoBehaviour)

 public:
  std::vector<std::string> scenesToCheck;
  void Start() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("scenesToCheck", &DisableIfSceneIncomplete::scenesToCheck);
  }
};

// Goes to the next scene when the pointer goes down on its object (it gives the object a
// circle collider when the physics module is present).
class NextSceneButton : public kiln::MonoBehaviour, public kiln::IMouseHandlers {
  KILN_COMPONENT(NextSceneButton, kiln::MonoBehaviour)

 public:
  void Start() override;
  void OnMouseDown() override;
};

}  // namespace Vellum
