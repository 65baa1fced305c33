// StatusBar: the on-screen meter of one status value. It loads the value at wake, drains it by
// `lifetime` / 3600 per second, lets its indicator's fill animation follow it, shows or hides
// scene objects by threshold rules, and stores the value (with a time stamp) when it is
// disabled or destroyed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/play_obj.h"
#include "scene/play_obj_rules.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class StatusBar : public kiln::MonoBehaviour {
  KILN_COMPONENT(StatusBar, kiln::MonoBehaviour)

 public:
  // One show/hide rule: `value` in hundredths of the status.
  struct PlayObjRules {
    kiln::Ref<PlayObj> playObj;
    int value = 0;
    ShowHideAction action = ShowHideAction::Show;
    template <class T>
    static void Fields(kiln::FieldTable<T>& t) {
      t.add("playObj", &PlayObjRules::playObj).add("value", &PlayObjRules::value).add("action", &PlayObjRules::action);
    }
  };

  bool debug = false;  // carried, not used
  std::string id;
  ZelkSound soundEmpty, soundFull;  // carried, not played
  Callback onEmpty, onFull;         // carried, never called
  float lifetime = 0;               // drain: lifetime / 3600 per second
  float initialValue = 0;
  float acceptAsFullAt = 0, acceptAsEmptyAt = 0;  // carried, not used
  kiln::Ref<kiln::GameObject> indicator;
  kiln::Ref<kiln::GameObject> icon;  // carried, not used
  float m_value = 0;
  float m_milisecondsLifetime = 0;
  float m_secondsLifetime = 0;
  bool m_hasAnimator = false;
  bool m_hasIndicatorRenderer = false;  // carried, not used
  std::string m_dataKey;
  kiln::Ref<PlayObj> m_playObj;
  std::vector<PlayObjRules> valueIsHigherThan;
  std::vector<PlayObjRules> isSpecificValue;

  float value() const { return m_value; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void AddRule(PlayObj* playObj);
  void StatShowOrHide();
  void UpdateShowHideOnStat();
  void SaveState();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("debug", &StatusBar::debug)
        .add("id", &StatusBar::id)
        .add("soundEmpty", &StatusBar::soundEmpty)
        .add("soundFull", &StatusBar::soundFull)
        .add("lifetime", &StatusBar::lifetime)
        .add("initialValue", &StatusBar::initialValue)
        .add("acceptAsFullAt", &StatusBar::acceptAsFullAt)
        .add("acceptAsEmptyAt", &StatusBar::acceptAsEmptyAt)
        .add("indicator", &StatusBar::indicator)
        .add("icon", &StatusBar::icon)
        .add("valueIsHigherThan", &StatusBar::valueIsHigherThan)
        .add("isSpecificValue", &StatusBar::isSpecificValue);
  }

 private:
  std::function<void(float)> follow_;
  bool awake_ = false;
};

}  // namespace Vellum
