/*
 * Enabled controllers enter the rebuilder's shared list here, and each digests what its layout
 * depends on into one number, so the rebuilder finds stale layouts by comparing numbers. Enabling
 * also marks the controller dirty, while disabling takes it off the list and marks the controllers
 * on its rect and above.
 */
#include "engine/ui/layout_controller.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"

namespace kiln {

RectTransform* LayoutController::rectTransform() const { return AsRectTransform(transform()); }

// Each result feeds the next call, so the order of the values counts as well as the values.
uint64_t LayoutController::Mix(uint64_t h, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  h ^= bits + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t LayoutController::ChildrenSignature() const {
  uint64_t h = 1469598103934665603ull;
  RectTransform* rt = rectTransform();
  if (!rt) return h;
  // A change to an unrelated rect also breaks this key, but the digest then comes out the same and
  // causes no rebuild.
  ChildrenKey key{rt, RectTransform::changeCount(), rt->descendantsVersion(), GameObject::activeChanges()};
  if (key == childrenKey_) return childrenSignature_;
  Rect r = rt->rect();
  h = Mix(Mix(h, r.width), r.height);
  h = Mix(h, rt->childCount());
  for (Transform* c : rt->children()) {
    h = Mix(h, c->gameObject()->activeSelf() ? 1 : 0);
    if (auto* cr = AsRectTransform(c)) h = Mix(Mix(h, cr->sizeDelta().x), cr->sizeDelta().y);
  }
  childrenKey_ = key;
  childrenSignature_ = h;
  return h;
}

uint64_t LayoutController::Signature() const { return ChildrenSignature(); }

void LayoutController::OnEnable() {
  dirty_ = true;
  if (listed_) return;
  listed_ = true;
  LayoutRebuilder::controllers().push_back(this);
}

void LayoutController::OnDisable() {
  // OnDestroy after OnDisable stops here, so the ancestors are marked once.
  if (!listed_) return;
  listed_ = false;
  auto& l = LayoutRebuilder::controllers();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  // The parent layout no longer counts this one's sizes.
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutController::OnDestroy() { OnDisable(); }

}  // namespace kiln
