// Template52PlayObj: a strand (or salon object) that physics and the tools move freely: its
// per-frame step does not apply the base transform values.
#pragma once

#include "scene/play_obj.h"

namespace Vellum {

class Template52PlayObj : public PlayObj {
  KILN_COMPONENT(Template52PlayObj, PlayObj)

 public:
  void Update() override {}
};

}  // namespace Vellum
