// The rule records that designers put in lists on a PlayObj. Status ids name status values
// (0..1) of the status store; percent amounts are whole hundredths of that range.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/field_io.h"
#include "engine/render/sprite.h"
#include "scene/scene_status_list.h"

namespace Vellum {

// Show 0, Hide 1: the visibility actions of several rules.
enum class ShowHideAction : int32_t { Show = 0, Hide = 1 };

// At wake: when the scene list records `onSceneStatus` for `sceneTitle`, the sprite becomes
// `newImage`.
struct ImageChangeRule {
  std::string sceneTitle;
  SceneStatusList::SceneStatus onSceneStatus = SceneStatusList::NONE;
  std::shared_ptr<kiln::Sprite> newImage;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("sceneTitle", &ImageChangeRule::sceneTitle)
        .add("onSceneStatus", &ImageChangeRule::onSceneStatus)
        .add("newImage", &ImageChangeRule::newImage);
  }
};

// A click sets the status to amount / 100.
struct SetStatusBarAmountOnClick {
  std::string statusBar;
  int amount = 0;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("statusBar", &SetStatusBarAmountOnClick::statusBar).add("amount", &SetStatusBarAmountOnClick::amount);
  }
};

// At wake the sprite becomes `image` when the status is above value / 100.
struct ImageChangeRuleDependingOnStatus {
  std::string statusBar;
  int value = 0;
  std::shared_ptr<kiln::Sprite> image;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("statusBar", &ImageChangeRuleDependingOnStatus::statusBar)
        .add("value", &ImageChangeRuleDependingOnStatus::value)
        .add("image", &ImageChangeRuleDependingOnStatus::image);
  }
};

// Visibility follows whether the status is above isHigherThan / 100.
struct ActionWhenReachingSpecificStatusValue {
  using Action = ShowHideAction;
  std::string statusBar;
  int isHigherThan = 0;
  Action action = Action::Show;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("statusBar", &ActionWhenReachingSpecificStatusValue::statusBar)
        .add("isHigherThan", &ActionWhenReachingSpecificStatusValue::isHigherThan)
        .add("action", &ActionWhenReachingSpecificStatusValue::action);
  }
};

// Visibility when the status, in hundredths, equals isEqualTo.
struct ShowIfStatusIsOfSpecificValueStruct {
  using Action = ShowHideAction;
  std::string statusBar;
  int isEqualTo = 0;
  Action action = Action::Show;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("statusBar", &ShowIfStatusIsOfSpecificValueStruct::statusBar)
        .add("isEqualTo", &ShowIfStatusIsOfSpecificValueStruct::isEqualTo)
        .add("action", &ShowIfStatusIsOfSpecificValueStruct::action);
  }
};

// A click activates or deactivates every object whose objectID equals ObjectID.
struct ShowOrHideOtherObjectOnClick {
  using Action = ShowHideAction;
  std::string ObjectID;
  Action action = Action::Show;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("ObjectID", &ShowOrHideOtherObjectOnClick::ObjectID).add("action", &ShowOrHideOtherObjectOnClick::action);
  }
};

// The CORRECT event adds amount / 100 to the status.
struct StatusIncreaseOnCorrectAction {
  int amount = 0;
  std::string statusBarID;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("amount", &StatusIncreaseOnCorrectAction::amount).add("statusBarID", &StatusIncreaseOnCorrectAction::statusBarID);
  }
};

// Plays the skeletal animation `animation` on the object with that objectID when this object
// performs `action` (the object itself performs only Touch_Start and Click).
struct PlayDBAnimationForOtherObject {
  enum class Action : int32_t {
    On_Hold = 0,
    Click = 1,
    Hide = 2,
    Idle = 3,
    On_Scene_Restart = 4,
    Custom_Ani = 5,
    Show = 6,
    Touch_End = 7,
    Touch_Start = 8,
    NOT_IMPLEMENTED = 9,
  };
  std::string objectID;
  Action action = Action::On_Hold;
  std::string animation;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("objectID", &PlayDBAnimationForOtherObject::objectID)
        .add("action", &PlayDBAnimationForOtherObject::action)
        .add("animation", &PlayDBAnimationForOtherObject::animation);
  }
};

// A click pays coinsAmount coins and adds statusAmount / 100 to the status.
struct PayCoinsForStatusOnClickStruct {
  int statusAmount = 0;
  int coinsAmount = 0;
  std::string statusBarID;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("statusAmount", &PayCoinsForStatusOnClickStruct::statusAmount)
        .add("coinsAmount", &PayCoinsForStatusOnClickStruct::coinsAmount)
        .add("statusBarID", &PayCoinsForStatusOnClickStruct::statusBarID);
  }
};

}  // namespace Vellum
