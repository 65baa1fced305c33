/*
 * Draws a frame by running each active camera over its target, then the overlay passes over the
 * screen. For one camera it sets the clip and clears, gathers and sorts the visible renderers,
 * builds the sprite mask if something needs it, draws, and finally runs the registered camera
 * passes. Pass lists, the mask buffer, the current camera and the frame counter live in one shared
 * state without locking, so calls must not overlap between threads.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_mask.h"

namespace kiln {

namespace {
template <class Fn>
struct Pass {
  int id, order;
  Fn fn;
};
struct SystemState {
  // Both lists are kept sorted by order at registration, so drawing simply walks them.
  std::vector<Pass<RenderSystem::CameraPass>> cameraPasses;
  std::vector<Pass<RenderSystem::OverlayPass>> overlayPasses;
  int nextId = 1;
  Camera* current = nullptr;
  uint64_t frames = 0;
  // Kept between cameras so that its memory is reused; it is zeroed before each use.
  std::vector<uint8_t> mask;
};
SystemState& S() {
  // Constructed on first use, so a pass can be registered even during static initialisation.
  static SystemState s;
  return s;
}

struct DrawItem {
  Renderer* r;
  int layer, order;
  float distance;
  uint64_t serial;
};

bool Visible(const Renderer* r, int cullingMask) {
  const GameObject* go = r->gameObject();
  if (!go || !go->activeInHierarchy() || !r->enabled()) return false;
  int layer = go->layer;
  // The range check comes first because shifting by a negative amount or by 32 or more is
  // undefined. Layer 5 tests the bit with value 32.
  return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
}
}  // namespace

Camera* RenderSystem::currentCamera() { return S().current; }
uint64_t RenderSystem::framesRendered() { return S().frames; }

void RenderSystem::RenderCamera(Camera& camera, Texture& target) {
  auto& s = S();
  // Remembered and put back at the end, so a camera rendered from inside another camera's pass
  // leaves the outer one current.
  Camera* previous = s.current;
  s.current = &camera;
  Rasterizer raster(target);
  // The camera's pixel rectangle on this target.
  float tw = static_cast<float>(target.width()), th = static_cast<float>(target.height());
  Rect vr = camera.rect;
  // Both edges are rounded rather than a position and a size, so adjoining viewports meet without
  // a gap: on 101 pixels, a split at 0.5 gives [0, 51) and [51, 101).
  int x0 = static_cast<int>(std::lround(std::clamp(vr.x, 0.0f, 1.0f) * tw));
  int y0 = static_cast<int>(std::lround(std::clamp(vr.y, 0.0f, 1.0f) * th));
  int x1 = static_cast<int>(std::lround(std::clamp(vr.xMax(), 0.0f, 1.0f) * tw));
  int y1 = static_cast<int>(std::lround(std::clamp(vr.yMax(), 0.0f, 1.0f) * th));
  raster.SetClip(x0, y0, x1, y1);
  if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox)
    raster.Clear(Color32::From(camera.backgroundColor));

  RenderContext ctx;
  ctx.raster = &raster;
  ctx.camera = &camera;
  ctx.target = &target;
  ctx.worldToPixel = camera.worldToPixelMatrix();
  // The length in pixels of one world unit along Y, which stays right when the camera is rolled.
  ctx.pixelsPerUnit = std::hypot(ctx.worldToPixel.m[1][0], ctx.worldToPixel.m[1][1]);
  Matrix4x4 toCamera = camera.worldToCameraMatrix();

  std::vector<DrawItem> items;
  std::vector<SpriteMask*> masks;
  bool anyMasked = false;
  for (Renderer* r : Renderer::All()) {
    if (!Visible(r, camera.cullingMask)) continue;
    // Masks are set aside and never drawn as items; they only shape what others show.
    if (SpriteMask* m = r->AsMask()) {
      masks.push_back(m);
      continue;
    }
    anyMasked |= r->maskInteraction != SpriteMaskInteraction::None;
    float z = r->transform() ? toCamera.MultiplyPoint(r->transform()->position()).z : 0.0f;
    items.push_back({r, r->sortingLayerID(), r->sortingOrder, z, r->enableSerial()});
  }
  // Layer decides first, then order, then depth. The serial settles full ties, because std::sort
  // is not stable and equal items could otherwise swap places between frames.
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;  // farther first
    return a.serial < b.serial;
  });
  // If masked renderers exist but no mask does, the rasterizer keeps its null mask and treats
  // every pixel as outside.
  if (anyMasked && !masks.empty()) {
    s.mask.assign(static_cast<size_t>(target.width()) * target.height(), 0);
    for (SpriteMask* m : masks) m->WriteMask(ctx, s.mask.data());
    raster.SetMask(s.mask.data());
  }
  for (const DrawItem& it : items) it.r->Render(ctx);
  // The mask belongs to the renderers above; passes start without one.
  raster.SetMask(nullptr);
  // Passes may change the list (a canvas enabling another); iterate over a copy.
  auto passes = s.cameraPasses;
  for (auto& p : passes) p.fn(camera, ctx);
  target.MarkChanged();
  s.current = previous;
}

void RenderSystem::RenderFrame(const std::shared_ptr<RenderTexture>& screen) {
  if (!screen) return;
  RenderTexture::SetScreen(screen);
  // Black where no camera clears; skipped when a screen camera clears all of it anyway (it
  // overwrites every pixel, whichever place it has in the camera order).
  bool covered = false;
  for (Camera* cam : Camera::allCameras()) {
    // Cameras with their own target never touch the screen, so they cannot count as covering it.
    if (!cam->gameObject() || !cam->gameObject()->activeInHierarchy() || cam->targetTexture) continue;
    bool clears = cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox;
    Rect r = cam->rect;
    if (clears && r.x <= 0 && r.y <= 0 && r.xMax() >= 1 && r.yMax() >= 1) covered = true;
  }
  if (!covered) screen->Clear(Color32{0, 0, 0, 255});
  for (Camera* cam : Camera::allCameras()) {
    if (!cam->gameObject() || !cam->gameObject()->activeInHierarchy()) continue;
    if (cam->targetTexture) RenderCamera(*cam, *cam->targetTexture);
    else RenderCamera(*cam, *screen);
  }
  // Copied for the same reason as the camera passes: a callback may add or remove passes while the
  // loop runs.
  auto passes = S().overlayPasses;
  for (auto& p : passes) p.fn(*screen);
  screen->MarkChanged();
  ++S().frames;
}

void RenderSystem::RenderFrame(RenderTexture& screen) {
  // Keep the owning handle when the caller already made this the screen; otherwise a
  // non-owning one (the caller keeps the screen alive).
  auto current = RenderTexture::screen();
  if (current.get() == &screen) RenderFrame(current);
  else RenderFrame(std::shared_ptr<RenderTexture>(std::shared_ptr<RenderTexture>(), &screen));
}

int RenderSystem::AddCameraPass(CameraPass pass, int order) {
  auto& s = S();
  // One counter serves both lists, so an id is unique across them and RemovePass needs no hint
  // about the kind.
  int id = s.nextId++;
  s.cameraPasses.push_back({id, order, std::move(pass)});
  // A stable sort keeps passes of equal order in the sequence they were added.
  std::stable_sort(s.cameraPasses.begin(), s.cameraPasses.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return id;
}

int RenderSystem::AddOverlayPass(OverlayPass pass, int order) {
  auto& s = S();
  int id = s.nextId++;
  s.overlayPasses.push_back({id, order, std::move(pass)});
  std::stable_sort(s.overlayPasses.begin(), s.overlayPasses.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return id;
}

// An unknown id, or one already removed, changes nothing.
void RenderSystem::RemovePass(int id) {
  auto& s = S();
  std::erase_if(s.cameraPasses, [id](auto& p) { return p.id == id; });
  std::erase_if(s.overlayPasses, [id](auto& p) { return p.id == id; });
}

}  // namespace kiln
