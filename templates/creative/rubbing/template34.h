// Template34: the rub-to-animate scene template. Every rub layer plays its animation while it
// is rubbed; the scene ends once every layer is complete, at once or through the next button.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Vellum {

class Template34Layer;

class Template34 : public Template {
  KILN_COMPONENT(Template34, Template)

 public:
  std::vector<kiln::Ref<Template34Layer>> allLayers;
  kiln::Ref<PlayObj> btnNext;
  bool animateOnHold = false;
  bool showNextButton = false;

  void Start() override;
  void Update() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("animateOnHold", &Template34::animateOnHold).add("showNextButton", &Template34::showNextButton);
  }
};

}  // namespace Vellum
