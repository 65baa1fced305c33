#include "engine/ui/ui_raycaster.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace kiln {

namespace {
struct Hit {
  RaycastResult r;
  int modeRank;   // 1 overlay, 0 camera or world
  int canvasIndex;
};

void Collect(Transform* t, Canvas* canvas, Camera* cam, int modeRank, int canvasIndex, Vector2 sp, int& depth,
             std::vector<Hit>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
  for (Graphic* gr : go->GetComponents<Graphic>()) {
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
  for (Transform* c : t->children()) Collect(c, canvas, cam, modeRank, canvasIndex, sp, depth, out);
}
}  // namespace

std::vector<RaycastResult> UIRaycaster::RaycastAll(Vector2 sp) {
  Canvas::UpdateAllLayouts();
  std::vector<Hit> hits;
  auto canvases = Canvas::RootCanvases();
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    Camera* cam = c->renderCamera();
    int depth = 0;
    Collect(c->transform(), c, cam, cam ? 0 : 1, static_cast<int>(i), sp, depth, hits);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.modeRank != b.modeRank) return a.modeRank > b.modeRank;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.r.depth > b.r.depth;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.r);
  return out;
}

RaycastResult UIRaycaster::Raycast(Vector2 sp) {
  auto all = RaycastAll(sp);
  return all.empty() ? RaycastResult{} : all.front();
}

}  // namespace kiln
