// LayoutController: the base of what places rects automatically (layout groups, content size
// fitters). The rebuilder lays out, per axis (horizontal first), the sizes bottom-up and then
// the rects top-down. A controller is rebuilt when it is enabled, when SetDirty is called, and
// when its signature changes: its own fields, its rect's size, and its children's number,
// activity and sizes. Changes the signature cannot see (a child's text or sprite) need
// SetDirty or LayoutRebuilder::MarkLayoutForRebuild.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace kiln {

class LayoutController : public Behaviour {
  KILN_COMPONENT(LayoutController, Behaviour)

 public:
  RectTransform* rectTransform() const;
  void SetDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Dirty, or the signature differs from the one taken at the last rebuild.
  bool changed() const { return dirty_ || Signature() != signature_; }
  // Taken by the rebuilder after it laid the controller out.
  void MarkClean() {
    dirty_ = false;
    signature_ = Signature();
  }

  // Sizes of the children (groups) or of this rect (fitters) along one axis, once the sizes
  // under it are known. Nothing by default.
  virtual void CalculateLayoutInput(int axis) {}
  virtual void SetLayout(int axis) {}
  // A digest of everything the layout depends on that the rebuilder watches.
  virtual uint64_t Signature() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(FieldTable<T>& t) { Base::Fields(t); }

 protected:
  static uint64_t Mix(uint64_t h, double v);
  // The children's number, activity and sizes, and this rect's size.
  uint64_t ChildrenSignature() const;
  bool dirty_ = true;
  uint64_t signature_ = 0;
  bool listed_ = false;

 private:
  // The children's signature and what it was taken at: it holds while no rect, child list or
  // activity changed (a scrolled list's layout is checked every frame).
  struct ChildrenKey {
    const RectTransform* rect = nullptr;
    uint64_t rects = 0, descendants = 0, active = 0;
    bool operator==(const ChildrenKey&) const = default;
  };
  mutable ChildrenKey childrenKey_;
  mutable uint64_t childrenSignature_ = 0;
};

}  // namespace kiln
