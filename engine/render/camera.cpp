/*
 * Keeps the list of enabled cameras and converts points between world, target pixels and viewport.
 * The conversions build on pixelRect, the camera's normalised rect scaled to the target, and on
 * worldToPixelMatrix, which joins that rect with the view size and the camera's pose. Nothing is
 * cached, so a change of target, rect or transform shows in the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/enabled_list.h"
#include "engine/core/game_object.h"
#include "engine/platform/debug.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"

namespace kiln {

namespace {
EnabledList<Camera>& Enabled() {
  static EnabledList<Camera> list;
  return list;
}
const std::vector<Camera*>& List() { return Enabled().items(); }
}  // namespace

void Camera::OnEnable() { Enabled().Add(this, listed_, serial_); }

void Camera::OnDisable() { Enabled().Remove(this, listed_); }

// The list holds plain pointers, so a destroyed camera has to leave it.
void Camera::OnDestroy() { OnDisable(); }

Camera* Camera::main() {
  for (Camera* c : List())
    if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = List();
  // The sort works on a copy and is stable, so the shared list keeps its order and equal depths
  // stay in it.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(List().size()); }

Camera* Camera::current() { return RenderSystem::currentCamera(); }

int Camera::targetWidth() const {
  if (targetTexture) return targetTexture->width();
  if (auto s = RenderTexture::screen()) return s->width();
  return Screen::width();
}

int Camera::targetHeight() const {
  if (targetTexture) return targetTexture->height();
  if (auto s = RenderTexture::screen()) return s->height();
  return Screen::height();
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  float x0 = std::clamp(rect.x, 0.0f, 1.0f) * w, y0 = std::clamp(rect.y, 0.0f, 1.0f) * h;
  float x1 = std::clamp(rect.xMax(), 0.0f, 1.0f) * w, y1 = std::clamp(rect.yMax(), 0.0f, 1.0f) * h;
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Stores the rect unclamped; pixelRect cuts it when read. The minimum of 1 avoids dividing by an
// empty target.
void Camera::set_pixelRect(Rect r) {
  float w = static_cast<float>(std::max(targetWidth(), 1)), h = static_cast<float>(std::max(targetHeight(), 1));
  rect = Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // Zero or less means no aspect was set.
  if (aspect_ > 0) return aspect_;
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (!transform()) return Matrix4x4::identity();
  // Uses scale one, so scaling the camera's object does not zoom the view.
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::worldToPixelMatrix() const {
  Rect r = pixelRect();
  // Keeps a size near zero from dividing by zero. A negative size passes through and mirrors the
  // view.
  float size = std::fabs(orthographicSize) > 1e-6f ? orthographicSize : 1e-6f;
  float halfH = size, halfW = size * aspect();
  Matrix4x4 proj;
  proj.m[0][0] = r.width / (2 * halfW);
  proj.m[1][1] = r.height / (2 * halfH);
  // Column 3 holds the translation, which puts the camera's position at the rect's centre. With
  // size 5 on a full 800x600 target, one unit is 600 / 10 = 60 pixels, so a point one unit above
  // the centre lands at (400, 360).
  proj.m[3][0] = r.x + r.width * 0.5f;
  proj.m[3][1] = r.y + r.height * 0.5f;
  return proj * worldToCameraMatrix();
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return worldToPixelMatrix().MultiplyPoint(p); }
Vector3 Camera::ScreenToWorldPoint(Vector3 p) const { return worldToPixelMatrix().inverse().MultiplyPoint(p); }

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  Rect r = pixelRect();
  // An empty rect gives 0 instead of a division by zero.
  return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
  Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const { return ScreenToViewportPoint(WorldToScreenPoint(p)); }
Vector3 Camera::ViewportToWorldPoint(Vector3 p) const { return ScreenToWorldPoint(ViewportToScreenPoint(p)); }

Ray Camera::ScreenPointToRay(Vector3 p) const {
  // The caller's z is ignored in favour of the near plane. The view is orthographic, so rays from
  // all points are parallel.
  Vector3 origin = ScreenToWorldPoint({p.x, p.y, nearClipPlane});
  Vector3 forward = transform() ? transform()->forward() : Vector3::forward();
  return Ray(origin, forward);
}

Ray Camera::ViewportPointToRay(Vector3 p) const { return ScreenPointToRay(ViewportToScreenPoint(p)); }

void Camera::Render() {
  if (targetTexture) {
    RenderSystem::RenderCamera(*this, *targetTexture);
    return;
  }
  if (auto s = RenderTexture::screen()) {
    RenderSystem::RenderCamera(*this, *s);
    return;
  }
  // Shared by all cameras: the warning appears once per run, not every frame.
  static bool warned = false;
  if (!warned) Debug::LogWarning("Camera.Render: no target texture and no screen yet; nothing drawn");
  warned = true;
}

}  // namespace kiln

KILN_REGISTER(kiln::Camera)
