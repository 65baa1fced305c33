/*
 * Answers what size a rect asks for along one axis by looking at the enabled components on its
 * object. An explicit LayoutElement value comes first, then the totals stored by a layout group,
 * and for the preferred size also the image and text. Group totals are read and not worked out
 * here, so the group must have run CalculateLayoutInput for that axis before its parent asks.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"

namespace kiln {

namespace {
LayoutElement* Element(const RectTransform& r) {
  auto* e = r.gameObject()->GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}
LayoutGroup* Group(const RectTransform& r) {
  auto* g = r.gameObject()->GetComponent<LayoutGroup>();
  return g && g->enabled() ? g : nullptr;
}
}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform& r) {
  LayoutElement* e = Element(r);
  return e && e->ignoreLayout;
}

float LayoutUtility::GetMinSize(const RectTransform& r, int axis) {
  if (LayoutElement* e = Element(r)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    // A negative value means unset and falls through to the group; 0 is a real answer and stops
    // the search.
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = Group(r)) return g->GetTotalMinSize(axis);
  return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform& r, int axis) {
  float min = GetMinSize(r, axis);
  if (LayoutElement* e = Element(r)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    // A set preferred size hides group, sprite and text, but the minimum still wins: minimum 50
    // with preferred 30 gives 50.
    if (v >= 0) return std::max(min, v);
  }
  float pref = 0;
  if (LayoutGroup* g = Group(r)) pref = std::max(pref, g->GetTotalPreferredSize(axis));
  if (auto* img = r.gameObject()->GetComponent<Image>(); img && img->enabled() && img->sprite &&
                                                          (img->type == Image::Type::Simple || img->type == Image::Type::Filled)) {
    Rect sr = img->sprite->rect();
    pref = std::max(pref, axis == 0 ? sr.width : sr.height);
  }
  if (auto* txt = r.gameObject()->GetComponent<Text>(); txt && txt->enabled())
    pref = std::max(pref, axis == 0 ? txt->preferredWidth() : txt->preferredHeight());
  // The largest source wins: a 64 wide sprite with 90 wide text gives 90.
  return std::max(min, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& r, int axis) {
  if (LayoutElement* e = Element(r)) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = Group(r)) return g->GetTotalFlexibleSize(axis);
  return 0;
}

}  // namespace kiln

KILN_REGISTER(kiln::LayoutElement)
