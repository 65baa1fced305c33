// Template21: the tap-all scene template. The scene ends once every Clickable has been tapped,
// or when the optional countdown runs out. Its presence in a scene switches multi-touch input on
// (the template base asks every template of the scene when it wakes).
#pragma once

#include "scene/template.h"

namespace Vellum {

class Template21 : public Template {
  KILN_COMPONENT(Template21, Template)

 public:
  static constexpr float DEFAULT_TIMER = 4;

  bool autoEnd = false;               // the countdown runs
  float currentTimer = DEFAULT_TIMER;  // seconds left of the countdown

  bool UsesMultiTouch() const override { return true; }
  void Update() override;

  // Starts the countdown: `timer` seconds, or the default 4 when `timer` is 0.
  void AddAutoEndTimer(float timer);
  // Every Clickable of the scene (searched anew) has been tapped; also true when there is none.
  static bool CheckIfTapObjLeft();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("autoEnd", &Template21::autoEnd).add("currentTimer", &Template21::currentTimer);
  }
};

}  // namespace Vellum
