#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/enabled_list.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"

namespace kiln {

namespace {
EnabledList<Canvas>& Enabled() {
  static EnabledList<Canvas> list;
  return list;
}
const std::vector<Canvas*>& List() { return Enabled().items(); }

void DrawTree(Transform* t, const RenderContext& rc, float alpha) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) alpha = (g->ignoreParentGroups ? 1 : alpha) * g->alpha;
  if (alpha <= 0) return;
  for (Graphic* gr : go->GetComponents<Graphic>()) {
    if (!gr->enabled()) continue;
    UIDrawContext ctx;
    ctx.render = &rc;
    ctx.localToPixel = rc.worldToPixel * t->localToWorldMatrix();
    ctx.alpha = alpha;
    gr->Draw(ctx);
  }
  for (Transform* c : t->children()) DrawTree(c, rc, alpha);
}

bool DrawsAsOverlay(const Canvas* c) {
  return c->renderMode == RenderMode::ScreenSpaceOverlay ||
         (c->renderMode == RenderMode::ScreenSpaceCamera && !c->worldCamera.get());
}

// Overlay canvases after every camera; camera and world canvases with their cameras.
const bool kPasses = [] {
  RenderSystem::AddOverlayPass([](Texture& screen) {
    Rasterizer raster(screen);
    RenderContext rc;
    rc.raster = &raster;
    rc.target = &screen;
    for (Canvas* c : Canvas::RootCanvases()) {
      if (!DrawsAsOverlay(c)) continue;
      c->UpdateLayout(screen.width(), screen.height());
      c->Draw(rc);
    }
  });
  RenderSystem::AddCameraPass([](Camera& cam, const RenderContext& ctx) {
    for (Canvas* c : Canvas::RootCanvases()) {
      if (c->renderMode == RenderMode::ScreenSpaceCamera) {
        if (c->worldCamera.get() != &cam) continue;
      } else if (c->renderMode == RenderMode::WorldSpace) {
        int layer = c->gameObject()->layer;
        if (layer < 0 || layer > 31 || !(cam.cullingMask & (1u << layer))) continue;
      } else {
        continue;
      }
      c->UpdateLayout(Canvas::screenWidth(), Canvas::screenHeight());
      c->Draw(ctx);
    }
  });
  return true;
}();
}  // namespace

RectTransform* EnsureRectTransform(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
  Vector3 lp = go->transform()->localPosition(), ls = go->transform()->localScale();
  Quaternion lr = go->transform()->localRotation();
  auto* rt = go->AddComponent<RectTransform>();
  rt->set_localRotation(lr);
  rt->set_localScale(ls);
  rt->set_localPosition(lp);
  return rt;
}

void Canvas::OnEnable() { Enabled().Add(this, listed_, serial_); }

void Canvas::OnDisable() { Enabled().Remove(this, listed_); }

void Canvas::OnDestroy() { OnDisable(); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Camera* Canvas::renderCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (renderMode == RenderMode::WorldSpace) return worldCamera.get() ? worldCamera.get() : Camera::main();
  return worldCamera.get();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : List())
    if (c->gameObject() && c->gameObject()->activeInHierarchy() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

int Canvas::screenWidth() {
  if (auto s = RenderTexture::screen()) return s->width();
  return Screen::width();
}

int Canvas::screenHeight() {
  if (auto s = RenderTexture::screen()) return s->height();
  return Screen::height();
}

void Canvas::UpdateAllLayouts() {
  for (Canvas* c : RootCanvases()) c->UpdateLayout(screenWidth(), screenHeight());
}

void Canvas::UpdateLayout(int w, int h) {
  RectTransform* rt = EnsureRectTransform(gameObject());
  if (!rt) return;
  auto* scaler = GetComponent<CanvasScaler>();
  Camera* cam = renderCamera();
  if (renderMode == RenderMode::WorldSpace) {
    rt->ForceUpdateRectTransforms();
    return;
  }
  float pw = static_cast<float>(w), ph = static_cast<float>(h);
  if (cam) {
    Rect pr = cam->pixelRect();
    pw = pr.width;
    ph = pr.height;
  }
  float s = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(static_cast<int>(pw), static_cast<int>(ph)) : scaleFactor_;
  if (!(s > 0) || !std::isfinite(s)) s = 1;
  scaleFactor_ = s;
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta({pw / s, ph / s});
  if (cam) {
    // In front of the camera, covering its view: one canvas unit is s pixels of the camera.
    float unitsPerPixel = 2 * cam->orthographicSize / std::max(ph, 1.0f);
    Transform* ct = cam->transform();
    rt->set_rotation(ct->rotation());
    rt->set_position(ct->position() + ct->forward() * planeDistance);
    rt->set_localScale({s * unitsPerPixel, s * unitsPerPixel, 1});
  } else {
    rt->set_rotation(Quaternion::identity());
    rt->set_position({pw * 0.5f, ph * 0.5f, 0});
    rt->set_localScale({s, s, 1});
  }
  rt->ForceUpdateRectTransforms();
}

void Canvas::Draw(const RenderContext& ctx) {
  if (!transform()) return;
  RenderContext rc = ctx;
  if (!renderCamera()) rc.worldToPixel = Matrix4x4::identity();  // canvas world units are screen pixels
  rc.raster->SetMask(nullptr);
  DrawTree(transform(), rc, 1.0f);
}

}  // namespace kiln

KILN_REGISTER(kiln::Canvas)
