// Camera: an orthographic view of the scene drawn into its target texture or the screen.
// The view is 2 x orthographicSize units tall and aspect times that wide, centred on the
// camera's position, looking along its forward axis (+z). Screen points are target pixels with
// (0, 0) at the bottom-left of the whole target; viewport points run 0..1 over the camera's
// rect. The z of a screen or viewport point is the distance in front of the camera.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_io.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"

namespace kiln {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };  // Skybox clears like SolidColor

class Camera : public Behaviour {
  KILN_COMPONENT(Camera, Behaviour)

 public:
  bool orthographic = true;  // perspective is not drawn; the view is always orthographic
  float orthographicSize = 5;
  float depth = 0;
  int cullingMask = -1;  // bit per object layer
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
  Rect rect{0, 0, 1, 1};  // normalised viewport on the target
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  std::shared_ptr<RenderTexture> targetTexture;  // null draws on the screen
  bool allowHDR = false, allowMSAA = false, forceIntoRenderTexture = false;  // accepted, no effect

  // Width over height of the pixel rect unless set; ResetAspect goes back to that.
  float aspect() const;
  void set_aspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }

  // Size of the whole target (targetTexture, else the screen).
  int targetWidth() const;
  int targetHeight() const;
  Rect pixelRect() const;
  void set_pixelRect(Rect r);
  int pixelWidth() const;
  int pixelHeight() const;

  // Draws the camera's view into its target now (the screen when it has none).
  void Render();

  Matrix4x4 worldToCameraMatrix() const;
  // World point -> target pixel (x, y) and distance in front of the camera (z).
  Matrix4x4 worldToPixelMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 p) const;
  Vector3 ScreenToWorldPoint(Vector3 p) const;
  Vector3 WorldToViewportPoint(Vector3 p) const;
  Vector3 ViewportToWorldPoint(Vector3 p) const;
  Vector3 ScreenToViewportPoint(Vector3 p) const;
  Vector3 ViewportToScreenPoint(Vector3 p) const;
  // The ray through a screen point, starting on the near plane, along the camera's forward axis.
  Ray ScreenPointToRay(Vector3 p) const;
  Ray ViewportPointToRay(Vector3 p) const;

  // The first enabled camera tagged "MainCamera" (in the order cameras were enabled), or null.
  static Camera* main();
  // Enabled cameras on active objects, by depth (ties in enable order).
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();
  // The camera drawing right now, or null.
  static Camera* current();

  template <class T>
  static void Fields(FieldTable<T>& t) {
    Base::Fields(t);
    t.add("orthographic", &Camera::orthographic)
        .add("orthographicSize", &Camera::orthographicSize)
        .add("depth", &Camera::depth)
        .add("cullingMask", &Camera::cullingMask)
        .add("clearFlags", &Camera::clearFlags)
        .add("backgroundColor", &Camera::backgroundColor)
        .add("rect", &Camera::rect)
        .add("nearClipPlane", &Camera::nearClipPlane)
        .add("farClipPlane", &Camera::farClipPlane);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  uint64_t enableSerial() const { return serial_; }

 private:
  friend struct RenderSystem;
  float aspect_ = 0;
  uint64_t serial_ = 0;
  bool listed_ = false;
};

}  // namespace kiln
