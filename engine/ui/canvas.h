// Canvas: the root of a user interface. Its graphics draw in hierarchy order (parents first,
// then children in sibling order); canvases draw in sortingOrder.
// - ScreenSpaceOverlay: on the screen after every camera; canvas units are screen pixels divided
//   by the scale factor (CanvasScaler).
// - ScreenSpaceCamera: in front of worldCamera at planeDistance, right after that camera's own
//   renderers, covering its view; without a camera it draws as an overlay.
// - WorldSpace: a rect in the world, drawn by every camera that sees the canvas's layer.
// The canvas drives its own RectTransform (size, position, scale) in the two screen modes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/ui/rect_transform.h"

namespace kiln {

class ChildCulling;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
  KILN_COMPONENT(Canvas, Behaviour)

 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  bool overrideSorting = false;  // accepted; nested canvases draw with their root canvas

  // Canvas units per screen pixel (set by CanvasScaler, 1 otherwise).
  float scaleFactor() const { return scaleFactor_; }
  void set_scaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1; }
  bool isRootCanvas() const;
  // The camera whose view the canvas is in (null for overlays).
  Camera* renderCamera() const;
  RectTransform* rectTransform() const;

  // Sizes and places the canvas for a screen of this many pixels and lays out its rects.
  void UpdateLayout(int screenWidth, int screenHeight);
  // Draws the canvas's graphics with the canvas-to-target-pixel matrix of ctx.
  void Draw(const RenderContext& ctx);

  // Enabled root canvases on active objects, in draw order (sortingOrder, then enable order).
  static std::vector<Canvas*> RootCanvases();
  // Lays out every root canvas for the current screen (done before drawing and hit tests).
  static void UpdateAllLayouts();
  static int screenWidth();
  static int screenHeight();

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("renderMode", &Canvas::renderMode)
        .add("worldCamera", &Canvas::worldCamera)
        .add("planeDistance", &Canvas::planeDistance)
        .add("sortingOrder", &Canvas::sortingOrder)
        .add("sortingLayerName", &Canvas::sortingLayerName)
        .add("overrideSorting", &Canvas::overrideSorting);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  uint64_t enableSerial() const { return serial_; }

 private:
  void PlaceRects(RectTransform* rt);
  float scaleFactor_ = 1;
  uint64_t serial_ = 0;
  bool listed_ = false;
  uint64_t placedAt_ = 0;                  // rect change count when every rect was last placed
  std::shared_ptr<ChildCulling> culling_;  // long child lists drawn under a clip
};

// The camera that shows the UI object (its root canvas's render camera; null for overlays).
Camera* UICameraFor(const Transform* t);

// Makes the object's transform a RectTransform when it is a plain one (keeps its values).
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace kiln
