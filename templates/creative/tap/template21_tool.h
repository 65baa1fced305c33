// Template21Tool: the dragged tool of the tap-all scene. It takes the taps away from the scene's
// Template21Objects and clicks, per drag movement, the first one still to click that lies within
// toolScale of its working point.
#pragma once

#include <vector>

#include "scene/movable_tool.h"

namespace Vellum {

class Template21Object;

class Template21Tool : public MovableTool {
  KILN_COMPONENT(Template21Tool, MovableTool)

 public:
  float toolScale = 1;
  std::vector<kiln::Ref<Template21Object>> clickables;

  void Start() override;
  void OnDrag(kiln::PointerEventData& e) override;
  // The working point: the tool's transform applied to (areaOffset.x, areaOffset.y, 0).
  kiln::Vector3 WorkingPoint() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("toolScale", &Template21Tool::toolScale).add("areaOffset", &MovableTool::areaOffset);
  }
};

}  // namespace Vellum
