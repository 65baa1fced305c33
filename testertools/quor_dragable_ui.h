#pragma once
// QuorDragableUI: a panel the finger drags by the point where it took hold, with an
// expand/collapse button; the panel's height follows its children (their heights + 50).
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Quorvik::PerformanceMonitor {

class QuorDragableUI : public kiln::MonoBehaviour, public kiln::IBeginDragHandler, public kiln::IDragHandler {
  KILN_COMPONENT(QuorDragableUI, kiln::MonoBehaviour)

 public:
  static inline const std::string EXPAND_TEXT = "Expand";
  static inline const std::string COLLAPSE_TEXT = "Collapse";

  kiln::Vector3 position;
  kiln::Vector3 offset;
  kiln::Ref<kiln::Button> expandCollapseButton;
  kiln::Ref<kiln::Text> expandCollapseButtonText;
  bool expanded = false;

  void OnDrag(kiln::PointerEventData& e) override;
  void OnBeginDrag(kiln::PointerEventData& e) override;
  virtual void OnExpand() {}
  virtual void OnCollapse() {}

  void ExpandCollapse();
  void Resize();

  void Awake() override;
  void OnDestroy() override;

 protected:
  kiln::Ref<kiln::RectTransform> rect_;
  int click_listener_ = -1;
};

}  // namespace Quorvik::PerformanceMonitor
