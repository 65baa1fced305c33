// Template41PlayObj: a scene object that physics alone moves (thrown objects and their
// halves): its per-frame step does not apply the base transform values.
#pragma once

#include "scene/play_obj.h"

namespace Vellum {

class Template41PlayObj : public PlayObj {
  KILN_COMPONENT(Template41PlayObj, PlayObj)

 public:
  void Update() override {}
};

}  // namespace Vellum
