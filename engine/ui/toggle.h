// Toggle: an on/off switch; a click flips it (while interactable). Its `graphic` (the check
// mark) shows while it is on. In a ToggleGroup at most one toggle is on; without
// allowSwitchOff one stays on (clicking the one that is on keeps it on). onValueChanged runs
// on every change except SetIsOnWithoutNotify.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace kiln {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  KILN_COMPONENT(Toggle, Selectable)

 public:
  enum class ToggleTransition { None = 0, Fade = 1 };

  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("toggleTransition", &Toggle::toggleTransition)
        .add("graphic", &Toggle::graphic)
        .add("isOn", [](const Json& j, T& o, FieldContext& c) { bool v = o.isOn_; if (FieldIO<bool>::Read(j, v, c)) { o.isOn_ = v; o.PlayEffect(); } },
             [](const T& o, FieldContext& c) { return FieldIO<bool>::Write(o.isOn_, c); })
        .add("group", &Toggle::group_);
  }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect();
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> registeredIn_;
};

class ToggleGroup : public Behaviour {
  KILN_COMPONENT(ToggleGroup, Behaviour)

 public:
  bool allowSwitchOff = false;

  // Turns every other toggle of the group off (notifying them when asked).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Without allowSwitchOff and with none on: turns the first toggle on.
  void EnsureValidState();
  void Start() override { EnsureValidState(); }

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace kiln
