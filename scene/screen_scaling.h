// Small UI components that fit the interface to the screen: OrientationFix shrinks the loading
// screen's two logos on portrait screens; ContainerResize sizes a rectangle to its active
// children or keeps an aspect ratio; NotBreakableText keeps a text from breaking at spaces;
// UICanvasScale and UITextScale place a rectangle and size a text in percent of the screen.
#pragma once

#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Vellum {

class OrientationFix : public kiln::MonoBehaviour {
  KILN_COMPONENT(OrientationFix, kiln::MonoBehaviour)
 public:
  kiln::Ref<kiln::Transform> owl, quor;
  void Start() override;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("owl", &OrientationFix::owl).add("quor", &OrientationFix::quor);
  }
};

class ContainerResize : public kiln::MonoBehaviour {
  KILN_COMPONENT(ContainerResize, kiln::MonoBehaviour)
 public:
  kiln::Ref<kiln::RectTransform> rTransform;
  std::vector<kiln::Ref<kiln::RectTransform>> rtList;
  float padding = 0;
  bool aspectRatio = false;
  float aspectPadding = 0;
  kiln::Vector2 aspectLimit{0, 1};
  kiln::Ref<kiln::RectTransform> aspectTarget, aspectTarget2;
  float aspect = 0, startSize = 0;
  void Start() override;
  void Update() override;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("rTransform", &ContainerResize::rTransform)
        .add("rtList", &ContainerResize::rtList)
        .add("padding", &ContainerResize::padding)
        .add("aspectRatio", &ContainerResize::aspectRatio)
        .add("aspectPadding", &ContainerResize::aspectPadding)
        .add("aspectLimit", &ContainerResize::aspectLimit)
        .add("aspectTarget", &ContainerResize::aspectTarget)
        .add("aspectTarget2", &ContainerResize::aspectTarget2);
  }
};

class NotBreakableText : public kiln::MonoBehaviour {
  KILN_COMPONENT(NotBreakableText, kiln::MonoBehaviour)
 public:
  void Start() override;
};

// Anchors from a rectangle in percent of the parent (x, y, width, height).
void SetAnchorsFromPercent(kiln::RectTransform* rect, const kiln::Rect& r);

class UICanvasScale : public kiln::MonoBehaviour {
  KILN_COMPONENT(UICanvasScale, kiln::MonoBehaviour)
 public:
  bool screenRatioScale = false;
  kiln::Rect rect{0, 0, 100, 100};
  kiln::Ref<kiln::RectTransform> rectTransform;
  // The rectangle the anchors come from on the current screen.
  kiln::Rect ScaledRect() const;
  void Start() override;
  void Update() override;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("screenRatioScale", &UICanvasScale::screenRatioScale).add("rect", &UICanvasScale::rect);
  }
};

class UITextScale : public kiln::MonoBehaviour {
  KILN_COMPONENT(UITextScale, kiln::MonoBehaviour)
 public:
  float ratio = 10;
  kiln::Rect rect{0, 0, 100, 100};
  kiln::Ref<kiln::Text> text;
  kiln::Ref<kiln::RectTransform> rectTransform;
  void Start() override;
  void Update() override;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("ratio", &UITextScale::ratio).add("rect", &UITextScale::rect);
  }
};

}  // namespace Vellum
