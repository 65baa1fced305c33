/*
 * Moves a panel with the pointer and switches it between two states by a button. Awake hooks the
 * button to ExpandCollapse, which lets the subclass change its content through OnExpand or
 * OnCollapse and then fits the height. Dragging works apart from this, through the offset that
 * OnBeginDrag stores for OnDrag.
 */
#include "testertools/quor_dragable_ui.h"

#include "engine/core/game_object.h"
#include "engine/data/field_io.h"
#include "engine/ui/canvas.h"

namespace Quorvik::PerformanceMonitor {

void QuorDragableUI::Awake() {
  rect_.reset(gameObject()->GetComponent<kiln::RectTransform>());
  if (kiln::Button* b = expandCollapseButton.get()) {
    // The listener looks the panel up through a Ref on each click instead of keeping a bare
    // `this`.
    kiln::Ref<QuorDragableUI> self(this);
    click_listener_ = b->onClick.AddListener([self] {
      if (QuorDragableUI* d = self.get()) d->ExpandCollapse();
    });
  }
  if (kiln::Text* t = expandCollapseButtonText.get()) t->text = EXPAND_TEXT;
}

void QuorDragableUI::OnDestroy() {
  if (kiln::Button* b = expandCollapseButton.get(); b && click_listener_ >= 0) b->onClick.RemoveListener(click_listener_);
  click_listener_ = -1;
}

void QuorDragableUI::ExpandCollapse() {
  expanded = !expanded;
  if (kiln::Text* t = expandCollapseButtonText.get()) t->text = expanded ? COLLAPSE_TEXT : EXPAND_TEXT;
  if (expanded) OnExpand();
  else OnCollapse();
  // Layouts must be current before Resize reads the children's heights.
  kiln::Canvas::UpdateAllLayouts();
  Resize();
}

// Three children of height 20 give 60 + 50 = 110.
void QuorDragableUI::Resize() {
  kiln::RectTransform* rt = rect_.get();
  if (!rt) return;
  float height = 0;
  for (kiln::Transform* child : transform()->children())
    if (auto* c = child->gameObject()->GetComponent<kiln::RectTransform>()) height += c->rect().height;
  rt->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, height + 50);
}

void QuorDragableUI::OnBeginDrag(kiln::PointerEventData& e) {
  position = {e.position.x, e.position.y, 0};
  // Panel at (100, 500), finger at (130, 480): the offset is (-30, 20), so a finger at (150, 470)
  // puts the panel at (120, 490).
  offset = transform()->position() - position;
}

void QuorDragableUI::OnDrag(kiln::PointerEventData& e) {
  position = {e.position.x, e.position.y, 0};
  transform()->set_position(position + offset);
}

}  // namespace Quorvik::PerformanceMonitor

KILN_REGISTER(Quorvik::PerformanceMonitor::QuorDragableUI)
