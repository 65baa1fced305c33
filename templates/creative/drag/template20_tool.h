// Template20Tool: the carrying tool of the drag-to-target scene. Dragged over a draggable it
// picks it up (one per drag movement), carries it at its working point and lets it snap to a
// free fitting target within 1 unit; released, it drops what it carries, which flies home.
#pragma once

#include <vector>

#include "scene/movable_tool.h"
#include "scene/zelk_sound.h"

namespace Vellum {

class Template20Draggable;

class Template20Tool : public MovableTool {
  KILN_COMPONENT(Template20Tool, MovableTool)

 public:
  float toolScale = 1;
  ZelkSound snapSound;
  bool fallToTarget = false;
  std::vector<kiln::Ref<Template20Draggable>> draggables;
  kiln::Ref<Template20Draggable> carrying;
  kiln::Vector2 carryingScale;

  void Start() override;
  void OnDrag(kiln::PointerEventData& e) override;
  void OnEndDrag(kiln::PointerEventData& e) override;
  void LateUpdate() override;
  void Initialise() {}

  void CarryDraggable();
  void ReleaseDraggable();
  void SnapDraggableToTarget();
  void GetDraggable(Template20Draggable* draggable);
  bool CarryingObject() const { return static_cast<bool>(carrying); }
  kiln::Vector3 WorkingPoint() const;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("toolScale", &Template20Tool::toolScale)
        .add("snapSound", &Template20Tool::snapSound)
        .add("fallToTarget", &Template20Tool::fallToTarget);
  }
};

}  // namespace Vellum
