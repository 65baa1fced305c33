/*
 * Fits UI elements to the screen and to each other. OrientationFix and NotBreakableText act once
 * in Start, while the other components recompute in every Update and so follow later size changes.
 * UICanvasScale and UITextScale both place their rectangle through SetAnchorsFromPercent.
 */
#include "scene/screen_scaling.h"

#include <algorithm>

#include "engine/data/field_io.h"
#include "engine/platform/screen.h"

namespace Vellum {

void OrientationFix::Start() {
  using O = kiln::Screen::ScreenOrientation;
  O o = kiln::Screen::orientation();
  if (o != O::Portrait && o != O::PortraitUpsideDown) return;
  for (kiln::Transform* t : {owl.get(), quor.get()})
    if (t) t->set_localScale({0.3f, 0.3f, t->localScale().z});
}

void ContainerResize::Start() {
  if (!aspectRatio) return;
  if (kiln::RectTransform* r = rTransform.get()) {
    kiln::Vector2 size = r->rect().size();
    // Height per unit of width: a 200 by 100 rectangle gives 0.5. Update multiplies the new width
    // by it.
    aspect = size.x != 0 ? size.y / size.x : 0;
    startSize = size.x;
  }
}

void ContainerResize::Update() {
  kiln::RectTransform* r = rTransform.get();
  if (!r) return;
  if (aspectRatio) {
    // Avoids dividing by zero when Start measured no width.
    if (startSize == 0) return;
    float w1 = aspectTarget ? aspectTarget->rect().width : 0, w2 = aspectTarget2 ? aspectTarget2->rect().width : 0;
    // With startSize 200, targets 60 and 80 wide and aspectPadding 20, the scale is 120 / 200 =
    // 0.6. If the limits allow it, the width becomes 120 and, at aspect 0.5, the height 60.
    float s = std::clamp((w2 + w1 - aspectPadding) / startSize, aspectLimit.x, aspectLimit.y);
    r->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, startSize * s);
    r->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, startSize * s * aspect);
    return;
  }
  // The padding is added once in total, not per child.
  float h = padding;
  for (const kiln::Ref<kiln::RectTransform>& e : rtList)
    if (kiln::RectTransform* c = e.get(); c && c->gameObject()->activeSelf()) h += c->rect().height;
  r->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, h);
}

void NotBreakableText::Start() {
  kiln::Text* t = GetComponent<kiln::Text>();
  if (!t) return;
  std::string out;
  for (char c : t->text) {
    // Replacing single bytes is sound in UTF-8, since 0x20 never occurs inside a multi-byte
    // character.
    if (c == ' ') out += "\xC2\xA0";  // U+00A0 in UTF-8
    else out += c;
  }
  t->text = out;
}

void SetAnchorsFromPercent(kiln::RectTransform* rect, const kiln::Rect& r) {
  if (!rect) return;
  rect->set_anchorMin({r.xMin() / 100, r.yMin() / 100});
  rect->set_anchorMax({r.xMax() / 100, r.yMax() / 100});
}

kiln::Rect UICanvasScale::ScaledRect() const {
  if (!screenRatioScale) return rect;
  kiln::Rect r = rect;
  // On an 800 by 1600 screen the factor is 0.5, so height 100 becomes 50 and y moves down by 12.5.
  r.height = rect.height * (static_cast<float>(kiln::Screen::width()) / static_cast<float>(kiln::Screen::height()));
  r.y = rect.y - 0.25f * r.height;
  return r;
}

void UICanvasScale::Start() {
  rectTransform.reset(GetComponent<kiln::RectTransform>());
  Update();
}
void UICanvasScale::Update() { SetAnchorsFromPercent(rectTransform.get(), ScaledRect()); }

void UITextScale::Start() {
  text.reset(GetComponent<kiln::Text>());
  rectTransform.reset(GetComponent<kiln::RectTransform>());
  Update();
}
void UITextScale::Update() {
  // Ratio 10 on a screen 1080 high gives size 108; fractions are cut off.
  if (kiln::Text* t = text.get()) t->fontSize = static_cast<int>(ratio / 100 * static_cast<float>(kiln::Screen::height()));
  SetAnchorsFromPercent(rectTransform.get(), rect);
}

}  // namespace Vellum

KILN_REGISTER(Vellum::OrientationFix)
KILN_REGISTER(Vellum::ContainerResize)
KILN_REGISTER(Vellum::NotBreakableText)
KILN_REGISTER(Vellum::UICanvasScale)
KILN_REGISTER(Vellum::UITextScale)
