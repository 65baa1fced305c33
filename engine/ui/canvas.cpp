#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/enabled_list.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/child_culling.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"

namespace kiln {

namespace {
EnabledList<Canvas>& Enabled() {
  static EnabledList<Canvas> list;
  return list;
}
const std::vector<Canvas*>& List() { return Enabled().items(); }

// Pixel bounds (x0, y0, x1, y1) of a local rectangle on the target.
void PixelBounds(const Matrix4x4& m, Rect r, float out[4]) {
  Vector2 a = ProjectXY(m, r.x, r.y), b = ProjectXY(m, r.xMax(), r.y), c = ProjectXY(m, r.x, r.yMax()),
          d = ProjectXY(m, r.xMax(), r.yMax());
  out[0] = std::min({a.x, b.x, c.x, d.x});
  out[1] = std::min({a.y, b.y, c.y, d.y});
  out[2] = std::max({a.x, b.x, c.x, d.x});
  out[3] = std::max({a.y, b.y, c.y, d.y});
}

// What a canvas draw carries down the tree: the masks in force.
struct DrawState {
  const RenderContext* rc;
  ChildCulling* culling = nullptr;
  bool clipped = false;                       // a RectMask2D is in force
  std::vector<std::vector<uint8_t>> masks;    // graphic-shaped masks, innermost last
};

// Outside the current clip: nothing of the graphic would be drawn.
bool Culled(const DrawState& st, const Graphic& g, const Matrix4x4& m) {
  if (!st.clipped) return false;
  int x0, y0, x1, y1;
  st.rc->raster->GetClip(x0, y0, x1, y1);
  float b[4];
  PixelBounds(m, g.DrawBounds(), b);
  return b[2] <= float(x0) || b[0] >= float(x1) || b[3] <= float(y0) || b[1] >= float(y1);
}

void DrawTree(Transform* t, DrawState& st, float alpha) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // One pass over the components (a list of a thousand items is walked every frame).
  CanvasGroup* group = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rectMask = nullptr;
  Graphic* graphics[8];
  int graphicCount = 0;
  for (const auto& comp : go->components()) {
    Component* c = comp.get();
    if (c == t) continue;
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (graphicCount < 8) graphics[graphicCount++] = g;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
      if (!group) group = cg;
    } else if (auto* rm = dynamic_cast<RectMask2D*>(c)) {
      if (!rectMask) rectMask = rm;
    } else if (auto* mk = dynamic_cast<Mask*>(c)) {
      if (!mask) mask = mk;
    }
  }
  if (group && group->enabled()) alpha = (group->ignoreParentGroups ? 1 : alpha) * group->alpha;
  if (alpha <= 0) return;
  const RenderContext& rc = *st.rc;
  Rasterizer& raster = *rc.raster;
  Matrix4x4 m = rc.worldToPixel * t->localToWorldMatrix();
  Graphic* maskGraphic = mask && mask->MaskEnabled() ? mask->graphic() : nullptr;
  for (int gi = 0; gi < graphicCount; ++gi) {
    Graphic* gr = graphics[gi];
    if (!gr->enabled()) continue;
    if (gr == maskGraphic && !mask->showMaskGraphic) continue;
    if (Culled(st, *gr, m)) continue;
    UIDrawContext ctx;
    ctx.render = &rc;
    ctx.localToPixel = m;
    ctx.alpha = alpha;
    ctx.masked = !st.masks.empty();
    gr->Draw(ctx);
  }
  if (t->childCount() == 0) return;
  // Masks on this object narrow the clip and the mask for the children, and are put back after.
  int cx0, cy0, cx1, cy1;
  raster.GetClip(cx0, cy0, cx1, cy1);
  bool wasClipped = st.clipped;
  if (RectMask2D* rm = rectMask; rm && rm->enabled()) {
    float b[4];
    PixelBounds(m, rm->clipRect(), b);
    raster.SetClip(std::max(cx0, int(std::lround(b[0]))), std::max(cy0, int(std::lround(b[1]))),
                   std::min(cx1, int(std::lround(b[2]))), std::min(cy1, int(std::lround(b[3]))));
    st.clipped = true;
  }
  const uint8_t* outerMask = raster.mask();
  if (maskGraphic) {
    std::vector<uint8_t> buf(size_t(raster.width()) * size_t(raster.height()), 0);
    UIDrawContext ctx;
    ctx.render = &rc;
    ctx.localToPixel = m;
    maskGraphic->WriteMaskShape(ctx, buf.data());
    if (!st.masks.empty()) {
      const std::vector<uint8_t>& outer = st.masks.back();
      for (size_t i = 0; i < buf.size(); ++i) buf[i] &= outer[i];
    }
    st.masks.push_back(std::move(buf));
    raster.SetMask(st.masks.back().data());
    st.clipped = true;  // nothing outside the mask graphic's clip shows either
  }
  // Under a clip, a long list visits only the children that can show.
  std::vector<Transform*> shown;
  int clip[4];
  raster.GetClip(clip[0], clip[1], clip[2], clip[3]);
  if (st.clipped && st.culling && st.culling->VisibleChildren(*t, m, clip, shown)) {
    for (Transform* c : shown) DrawTree(c, st, alpha);
  } else {
    for (Transform* c : t->children()) DrawTree(c, st, alpha);
  }
  if (maskGraphic) {
    st.masks.pop_back();
    raster.SetMask(outerMask);
  }
  raster.SetClip(cx0, cy0, cx1, cy1);
  st.clipped = wasClipped;
}

// Moves the canvas only when it changed: every move marks the whole tree under it.
void Place(RectTransform* rt, Quaternion rotation, Vector3 position, Vector3 scale) {
  if (!(rt->rotation() == rotation)) rt->set_rotation(rotation);
  if (!(rt->position() == position)) rt->set_position(position);
  if (!(rt->localScale() == scale)) rt->set_localScale(scale);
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

Camera* UICameraFor(const Transform* t) {
  Canvas* root = nullptr;
  for (; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root ? root->renderCamera() : nullptr;
}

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

RectTransform* Canvas::rectTransform() const { return AsRectTransform(transform()); }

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
    PlaceRects(rt);
    LayoutRebuilder::RebuildDirty(rt);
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
  // Each setter lays out the whole tree: only changed values are set.
  if (!(rt->anchorMin() == Vector2{0, 0})) rt->set_anchorMin({0, 0});
  if (!(rt->anchorMax() == Vector2{0, 0})) rt->set_anchorMax({0, 0});
  if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->set_pivot({0.5f, 0.5f});
  if (!(rt->sizeDelta() == Vector2{pw / s, ph / s})) rt->set_sizeDelta({pw / s, ph / s});
  if (cam) {
    // In front of the camera, covering its view: one canvas unit is s pixels of the camera.
    float unitsPerPixel = 2 * cam->orthographicSize / std::max(ph, 1.0f);
    Transform* ct = cam->transform();
    Place(rt, ct->rotation(), ct->position() + ct->forward() * planeDistance, {s * unitsPerPixel, s * unitsPerPixel, 1});
  } else {
    Place(rt, Quaternion::identity(), {pw * 0.5f, ph * 0.5f, 0}, {s, s, 1});
  }
  PlaceRects(rt);
  LayoutRebuilder::RebuildDirty(rt);
}

void Canvas::PlaceRects(RectTransform* rt) {
  // Rects are placed again only after a change that may have left one where its anchors do not
  // say (placing a thousand rects every frame costs a long list more than drawing it).
  if (placedAt_ == RectTransform::changeCount()) return;
  rt->ForceUpdateRectTransforms();
  placedAt_ = RectTransform::changeCount();
}

void Canvas::Draw(const RenderContext& ctx) {
  if (!transform()) return;
  RenderContext rc = ctx;
  if (!renderCamera()) rc.worldToPixel = Matrix4x4::identity();  // canvas world units are screen pixels
  rc.raster->SetMask(nullptr);
  if (!culling_) culling_ = std::make_shared<ChildCulling>();
  DrawState st{&rc, culling_.get()};
  DrawTree(transform(), st, 1.0f);
  culling_->EndDraw();
  rc.raster->SetMask(nullptr);
}

}  // namespace kiln

KILN_REGISTER(kiln::Canvas)
