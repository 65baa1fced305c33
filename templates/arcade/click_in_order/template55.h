// Template55: the find-and-tap scene. Clickables answer indicators linked by a text id; tapping
// a clickable marks its indicator found. With mustClickInSequence only one clickable is open at
// a time, in the order of the indicators' z (highest first). Decoys never count. The scene is
// won when every clickable has been tapped; an optional shared countdown runs meanwhile.
#pragma once

#include <vector>

#include "scene/template.h"
#include "scene/timer.h"

namespace Vellum {

class Template55Clickable;
class Template55Indicator;

class Template55 : public Template {
  KILN_COMPONENT(Template55, Template)

 public:
  bool mustClickInSequence = false;
  int timer = 0;  // seconds of the shared countdown; 0: none
  std::vector<kiln::Ref<Template55Clickable>> clickables;  // still to tap, decoys excluded
  std::vector<kiln::Ref<Template55Indicator>> indicators;
  kiln::Ref<Template55Clickable> active;
  kiln::Ref<Template55Indicator> activeIndicator;
  kiln::Ref<Timer> timerObj;

  void Awake() override;
  void Start() override;
  void Clicked(Template55Clickable* clickable);
  void FindNextActive();
  Template55Clickable* FindClickable(Template55Indicator* indicator);

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("mustClickInSequence", &Template55::mustClickInSequence).add("timer", &Template55::timer);
  }

 private:
  void Win();
};

}  // namespace Vellum
