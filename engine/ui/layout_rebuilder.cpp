/*
 * Walks transform trees to measure and place what the layout controllers manage. RebuildDirty
 * picks the changed controllers from the shared list, climbs from each to the top of its layout
 * chain, and rebuilds each top once. Marking only sets flags, so its effect waits for the next
 * RebuildDirty. After a rebuild the controllers store new signatures, which is what stops them
 * from being rebuilt again.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_controller.h"
#include "engine/ui/layout_group.h"

namespace kiln {

namespace {

std::vector<LayoutController*> Enabled(Transform* t) {
  std::vector<LayoutController*> out;
  for (LayoutController* c : t->gameObject()->GetComponents<LayoutController>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

// Sizes bottom-up: children before their parents.
void CalculateInput(Transform* t, int axis) {
  if (!t->gameObject()->activeInHierarchy()) return;
  for (Transform* c : t->children()) CalculateInput(c, axis);
  for (LayoutController* c : Enabled(t)) c->CalculateLayoutInput(axis);
}

// Rects top-down: a parent places its children before they place theirs.
void SetLayout(Transform* t, int axis) {
  if (!t->gameObject()->activeInHierarchy()) return;
  // Controllers of the rect itself (fitters) size it before its groups place the children.
  auto own = Enabled(t);
  // The stable partition keeps component order among the fitters and among the groups.
  std::stable_partition(own.begin(), own.end(), [](LayoutController* c) { return !dynamic_cast<LayoutGroup*>(c); });
  for (LayoutController* c : own) c->SetLayout(axis);
  for (Transform* c : t->children()) SetLayout(c, axis);
}

// Must come after placing, which itself changes sizes that the signatures cover; taken earlier,
// they would differ at the next check.
void Remember(Transform* t) {
  for (LayoutController* c : t->gameObject()->GetComponents<LayoutController>()) c->MarkClean();
}

bool HasController(Transform* t) {
  for (LayoutController* c : t->gameObject()->GetComponents<LayoutController>())
    if (c->isActiveAndEnabled()) return true;
  return false;
}

// The top of the chain of controllers that `t` is laid out in.
Transform* LayoutRoot(Transform* t) {
  Transform* root = t;
  // A parent without an active controller ends the climb, so a group under a plain rect under
  // another group is its own root.
  for (Transform* p = t->parent(); p && HasController(p); p = p->parent()) root = p;
  return root;
}

bool Under(Transform* t, Transform* root) { return !root || t == root || t->IsChildOf(root); }

void Rebuild(Transform* root) {
  // Horizontal is placed in full before vertical is measured, so heights can depend on final
  // widths.
  for (int axis = 0; axis < 2; ++axis) {
    CalculateInput(root, axis);
    SetLayout(root, axis);
  }
}

}  // namespace

std::vector<LayoutController*>& LayoutRebuilder::controllers() {
  // Built on first use, so it exists whenever the first controller registers.
  static std::vector<LayoutController*> list;
  return list;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  Rebuild(rect);
  for (LayoutController* c : controllers())
    if (Under(c->transform(), rect)) Remember(c->transform());
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect) return;
  // Unlike LayoutRoot, this climbs past parents without controllers, up to the top of the
  // hierarchy.
  for (Transform* t = rect; t; t = t->parent())
    for (LayoutController* c : t->gameObject()->GetComponents<LayoutController>()) c->SetDirty();
}

void LayoutRebuilder::RebuildDirty(Transform* root) {
  std::vector<Transform*> roots;
  for (LayoutController* c : controllers()) {
    Transform* t = c->transform();
    if (!t || !Under(t, root) || !c->isActiveAndEnabled()) continue;
    if (!c->changed()) continue;
    Transform* top = LayoutRoot(t);
    // Several changed controllers in one chain share a top, which is listed once.
    if (std::find(roots.begin(), roots.end(), top) == roots.end()) roots.push_back(top);
  }
  // A root inside another root is rebuilt with it.
  for (Transform* r : roots) {
    // Plain rects between layouts can leave one top inside another; the outer rebuild walks down
    // through them anyway.
    bool nested = std::any_of(roots.begin(), roots.end(), [r](Transform* o) { return o != r && r->IsChildOf(o); });
    if (nested) continue;
    Rebuild(r);
    // Unchanged controllers below r were laid out as well, so they take new signatures too.
    for (LayoutController* c : std::vector<LayoutController*>(controllers()))
      if (Under(c->transform(), r)) Remember(c->transform());
  }
}

}  // namespace kiln

KILN_REGISTER(kiln::LayoutController)
