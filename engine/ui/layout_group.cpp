/*
 * Measures the children of a row or column and later places them, one axis at a time.
 * CalcAlongAxis adds up the children's sizes and stores the totals, which a parent group reads
 * through LayoutUtility. SetChildrenAlongAxis then compares those totals with the size the rect
 * has by then and writes each child through SetChildAlongAxis. The totals must be fresh for the
 * axis before placing, and both passes must pick the same children and flags.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"

namespace kiln {

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  if (!transform()) return out;
  for (Transform* c : transform()->children()) {
    auto* r = dynamic_cast<RectTransform*>(c);
    if (r && c->gameObject()->activeInHierarchy() && !LayoutUtility::IgnoresLayout(*r)) out.push_back(r);
  }
  return out;
}

uint64_t LayoutGroup::Signature() const {
  uint64_t h = ChildrenSignature();
  h = Mix(Mix(Mix(Mix(h, padding.left), padding.right), padding.top), padding.bottom);
  return Mix(h, int(childAlignment));
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = int(childAlignment);
  // Anchor values are read as rows of three: value 5 gives 1 across (5 % 3 = 2) and 0.5 down (5 /
  // 3 = 1).
  return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// With width 200, padding 10 on both sides, content 100 and centre alignment, the surplus is 80
// and the start 10 + 40 = 50. Content that is too large makes the surplus negative, so centred
// content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float required) const {
  float requiredSpace = required + float(axis == 0 ? padding.horizontal() : padding.vertical());
  RectTransform* rt = rectTransform();
  float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
  float surplus = available - requiredSpace;
  return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (!child) return;
  // Anchored to the parent's top-left corner.
  if (!(child->anchorMin() == Vector2{0, 1})) child->set_anchorMin({0, 1});
  if (!(child->anchorMax() == Vector2{0, 1})) child->set_anchorMax({0, 1});
  // With both anchors on one point the parent's size adds nothing, so sizeDelta is the child's
  // full size.
  Vector2 sd = child->sizeDelta();
  if (size >= 0) {
    if (axis == 0) sd.x = size;
    else sd.y = size;
    // Setting a size raises the global rect count and places the whole subtree again, so equal
    // values are not written.
    if (!(sd == child->sizeDelta())) child->set_sizeDelta(sd);
  }
  Vector2 ap = child->anchoredPosition();
  Vector2 pv = child->pivot();
  // The anchored position is that of the pivot, and y grows upwards: top offset 10, height 40 and
  // pivot 0.5 give y = -10 - 20 = -30.
  if (axis == 0) ap.x = pos + sd.x * pv.x;
  else ap.y = -pos - sd.y * (1 - pv.y);
  if (!(ap == child->anchoredPosition())) child->set_anchoredPosition(ap);
}

uint64_t HorizontalOrVerticalLayoutGroup::Signature() const {
  uint64_t h = LayoutGroup::Signature();
  h = Mix(h, spacing);
  // One bit per flag gives each combination its own number: expanding and controlling width alone
  // is 1 + 4 = 5.
  int flags = childForceExpandWidth | childForceExpandHeight << 1 | childControlWidth << 2 | childControlHeight << 3 |
              reverseArrangement << 4;
  return Mix(h, flags);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool control, bool expand,
                                                    float& min, float& pref, float& flex) const {
  // A child whose size is not controlled asks for exactly the size it has, whatever its
  // LayoutElement says.
  if (!control) {
    min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    pref = min;
    flex = 0;
  } else {
    min = LayoutUtility::GetMinSize(*child, axis);
    pref = LayoutUtility::GetPreferredSize(*child, axis);
    flex = LayoutUtility::GetFlexibleSize(*child, axis);
  }
  if (expand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad, totalPref = pad, totalFlex = 0;
  // True for the axis across the line of children: vertical in a row, horizontal in a column.
  // There the largest child counts; along the line the sizes add up.
  bool alongOther = isVertical ^ (axis == 1);
  auto children = rectChildren();
  for (RectTransform* c : children) {
    float min, pref, flex;
    GetChildSizes(c, axis, control, expand, min, pref, flex);
    if (alongOther) {
      totalMin = std::max(min + pad, totalMin);
      totalPref = std::max(pref + pad, totalPref);
      totalFlex = std::max(flex, totalFlex);
    } else {
      totalMin += min + spacing;
      totalPref += pref + spacing;
      totalFlex += flex;
    }
  }
  // The loop added one gap too many: three children of 100 with spacing 10 reach 330 and need 320.
  // With no children there is no gap to take back.
  if (!alongOther && !children.empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  // Keeping preferred at or above minimum lets SetChildrenAlongAxis divide by their difference
  // once it is not zero.
  SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPref), totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = axis == 0 ? rt->rect().width : rt->rect().height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOther = isVertical ^ (axis == 1);
  auto children = rectChildren();
  // Only placing cares about order; the totals are the same either way.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
  if (alongOther) {
    float inner = size - pad;
    for (RectTransform* c : children) {
      float min, pref, flex;
      GetChildSizes(c, axis, control, expand, min, pref, flex);
      // With size 200, inner 180, minimum 50 and preferred 100, a child gets 100, or 180 if it is
      // flexible. The minimum wins over a smaller inner size, and the inner max keeps the clamp's
      // upper bound from falling below its lower one.
      float required = std::clamp(inner, min, std::max(min, flex > 0 ? size : pref));
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(c, axis, start, required);
      } else {
        float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
        SetChildAlongAxis(c, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  float pos = float(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0;
  // The stored totals include padding, so it is taken off again before GetStartOffset, which adds
  // it itself. Flexible children use up the surplus, leaving nothing to align: size 400, preferred
  // 300 and flexible 1 and 3 give 25 per unit, so 25 and 75 extra.
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    if (totalFlexible_[axis] == 0) pos = GetStartOffset(axis, totalPreferred_[axis] - pad);
    else flexMultiplier = surplus / totalFlexible_[axis];
  }
  // Below the preferred total, all children shrink by the same fraction: minimum 100, preferred
  // 300 and size 200 give 0.5, halfway for each. Below the minimum total it stays 0 and the
  // children overflow.
  float lerp = 0;
  if (totalMin_[axis] != totalPreferred_[axis])
    lerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
  for (RectTransform* c : children) {
    float min, pref, flex;
    GetChildSizes(c, axis, control, expand, min, pref, flex);
    float childSize = min + (pref - min) * lerp + flex * flexMultiplier;
    if (control) {
      SetChildAlongAxis(c, axis, pos, childSize);
    } else {
      // The slot still advances by childSize, and the child keeps its own size and is aligned
      // within the slot.
      float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
      SetChildAlongAxis(c, axis, pos + (childSize - own) * alignment);
    }
    pos += childSize + spacing;
  }
}

}  // namespace kiln

KILN_REGISTER(kiln::LayoutGroup)
KILN_REGISTER(kiln::HorizontalOrVerticalLayoutGroup)
KILN_REGISTER(kiln::HorizontalLayoutGroup)
KILN_REGISTER(kiln::VerticalLayoutGroup)
