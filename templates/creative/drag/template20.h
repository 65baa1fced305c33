// Template20: the drag-to-target scene. Draggables are placed on the Target spots that fit
// them; the scene ends when every draggable sits on a target (or, with more draggables than
// targets, when no target is free), directly or through a next button, optionally against a
// countdown. Coin and ad unlocks of draggables are saved per scene.
#pragma once

#include <string>
#include <vector>

#include "scene/target.h"
#include "scene/template.h"

namespace Vellum {

class Template20Draggable;

class Template20 : public Template {
  KILN_COMPONENT(Template20, Template)

 public:
  enum ProgressBarType : int32_t { DISABLED = 0, SIMPLE = 1, TIMER = 2 };
  static constexpr int STAT_WAITING_TO_FIT_IN_POSITION = 100;
  static constexpr const char* NEXT_BUTTON = "btn_next";

  int32_t progressBarType = DISABLED;
  bool showNextButton = false;
  bool decorateMode = false;
  bool completeIfAllTargetsUsed = false;
  float timer = 0;
  std::vector<kiln::Ref<Template20Draggable>> draggables;
  std::vector<kiln::Ref<Target>> targets;
  kiln::Ref<PlayObj> btnNext;
  std::vector<int> unlockedDraggablesList;
  bool moreObjectsThanTargets = false;

  void Start() override;
  void Update() override;
  void PlayEndAnimationsAndSounds() override;
  void InitTimerBar();
  bool CheckIfLeftNotDraggedObjects() const;
  bool CheckIfTargetsLeft() const;
  bool CheckIfFinishedSnapping() const;
  void DisableDraggables();
  void SceneFinished();

  std::string PurchasedDraggablesKey() const { return "Scene_id_" + sceneID + "_Purchased_Draggables"; }
  // The saved list: ids in decimal joined by ",". Empty or damaged parts are skipped.
  static std::vector<int> ParseIds(const std::string& text);
  static std::string JoinIds(const std::vector<int>& ids);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("progressBarType", &Template20::progressBarType)
        .add("showNextButton", &Template20::showNextButton)
        .add("decorateMode", &Template20::decorateMode)
        .add("completeIfAllTargetsUsed", &Template20::completeIfAllTargetsUsed)
        .add("timer", &Template20::timer);
  }
};

}  // namespace Vellum
