/*
 * Finds the UI graphics under a screen point by walking each root canvas from parent to child,
 * then sorts the hits so that the top-most comes first. Collect prunes whole branches on inactive
 * objects, non-blocking groups and masks, and numbers graphics in visiting order through one depth
 * counter shared by the recursion. RaycastForEvents turns the sorted hits into event system
 * results, and a static initialiser registers it at load.
 */
#include "engine/ui/ui_raycaster.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"

namespace kiln {

namespace {
struct Hit {
  UIRaycastHit r;
  int modeRank;   // 1 overlay, 0 camera or world
  int canvasIndex;
};

void Collect(Transform* t, Canvas* canvas, Camera* cam, int modeRank, int canvasIndex, Vector2 sp, int& depth,
             std::vector<Hit>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
  for (Graphic* gr : go->GetComponents<Graphic>()) {
    // Counted before the checks, so a graphic that is skipped still takes its number and the
    // others keep their place in the drawing order.
    int d = depth++;
    if (!gr->enabled() || !gr->raycastTarget) continue;
    RectTransform* rt = gr->rectTransform();
    if (!rt) continue;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, sp, cam, local)) continue;
    if (!gr->Raycast(local)) continue;
    Hit h;
    h.r.gameObject = go;
    h.r.graphic = gr;
    h.r.canvas = canvas;
    h.r.camera = cam;
    h.r.sortingOrder = canvas->sortingOrder;
    h.r.depth = d;
    h.r.screenPosition = sp;
    h.r.worldPosition = rt->TransformPoint({local.x, local.y, 0});
    h.modeRank = modeRank;
    h.canvasIndex = canvasIndex;
    out.push_back(h);
  }
  // Points outside a mask hit nothing under it.
  if (t->childCount() == 0) return;
  // The object's own graphics were tested above, so a mask limits only its children.
  auto* rm = go->GetComponent<RectMask2D>();
  auto* mask = go->GetComponent<Mask>();
  bool rectMask = rm && rm->enabled(), shapeMask = mask && mask->MaskEnabled();
  if (rectMask || shapeMask) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    Vector2 local;
    // Without a rect or a local point the mask cannot be tested, and the children count as
    // outside.
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, sp, cam, local)) return;
    if (rectMask) {
      Rect r = rm->clipRect();
      if (local.x < r.x || local.x > r.xMax() || local.y < r.y || local.y > r.yMax()) return;
    }
    if (shapeMask && !mask->graphic()->Raycast(local)) return;
  }
  for (Transform* c : t->children()) Collect(c, canvas, cam, modeRank, canvasIndex, sp, depth, out);
}
}  // namespace

std::vector<UIRaycastHit> UIRaycaster::RaycastAll(Vector2 sp) {
  // Layouts are brought up to date first so that the test uses current rects.
  Canvas::UpdateAllLayouts();
  std::vector<Hit> hits;
  auto canvases = Canvas::RootCanvases();
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    Camera* cam = c->renderCamera();
    int depth = 0;
    Collect(c->transform(), c, cam, cam ? 0 : 1, static_cast<int>(i), sp, depth, hits);
  }
  // Depth counts from 0 in each canvas and so decides only within one: an overlay hit at depth 0
  // comes before a camera hit at depth 9.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.modeRank != b.modeRank) return a.modeRank > b.modeRank;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.r.depth > b.r.depth;
  });
  std::vector<UIRaycastHit> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.r);
  return out;
}

UIRaycastHit UIRaycaster::Raycast(Vector2 sp) {
  auto all = RaycastAll(sp);
  return all.empty() ? UIRaycastHit{} : all.front();
}

// Appends to out and leaves what is already there.
void UIRaycaster::RaycastForEvents(Vector2 sp, std::vector<RaycastResult>& out) {
  auto hits = RaycastAll(sp);
  int n = static_cast<int>(hits.size());
  for (int i = 0; i < n; ++i) {
    const UIRaycastHit& h = hits[i];
    RaycastResult r;
    r.gameObject = h.gameObject;
    r.ui = true;
    r.sortingOrder = h.sortingOrder;
    // With three hits these are 3, 2 and 1; the per-canvas depth would not compare between
    // canvases.
    r.depth = n - i;  // higher is on top, over all canvases
    r.worldPosition = h.worldPosition;
    r.screenPosition = h.screenPosition;
    out.push_back(r);
  }
}

void UIRaycaster::Install() { EventSystem::SetUIRaycaster(&UIRaycaster::RaycastForEvents); }

namespace {
[[maybe_unused]] const bool kInstalled = [] {
  UIRaycaster::Install();
  return true;
}();
}  // namespace

}  // namespace kiln
