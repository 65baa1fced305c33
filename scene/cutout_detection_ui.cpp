/*
 * Shifts a UI element and its pinned companions sideways away from the screen cutouts. Init
 * records the starting positions and subscribes to an orientation watcher; CarryFromNotch puts the
 * elements back at those positions and then adds a shift for each cutout that overlaps. Overlaps
 * are measured in screen units and converted to canvas units before they reach anchoredPosition.
 */
#include "scene/cutout_detection_ui.h"

#include "engine/core/world.h"
#include "engine/data/field_io.h"
#include "scene/device_orientation_change.h"

namespace Vellum {

std::vector<kiln::Rect> CutoutDetectionUI::ScreenCutouts() {
  std::vector<kiln::Rect> out;
  for (const kiln::Screen::SafeRect& r : kiln::Screen::cutouts()) out.emplace_back(r.x, r.y, r.w, r.h);
  return out;
}

void CutoutDetectionUI::Awake() {
  if (initialized) return;
  Init();
  Invoke([this] { CarryFromNotch(); }, delayedDetection);
}

void CutoutDetectionUI::Init() {
  rectTransform.reset(GetComponent<kiln::RectTransform>());
  if (kiln::RectTransform* r = rectTransform.get()) originalAnchoredPosition = r->anchoredPosition();
  pinnedTransformsPositions.clear();
  // A missing element still gets a zero entry, because CarryFromNotch pairs the two lists by
  // index.
  for (const kiln::Ref<kiln::RectTransform>& p : pinnedTransforms)
    pinnedTransformsPositions.push_back(p ? p->anchoredPosition() : kiln::Vector2{});
  DeviceOrientationChange* watcher = kiln::FindObjectOfType<DeviceOrientationChange>();
  if (!watcher) watcher = gameObject()->AddComponent<DeviceOrientationChange>();
  // The watcher can outlive this component, so the listeners hold a Ref and do nothing once it
  // gives null.
  kiln::Ref<CutoutDetectionUI> self(this);
  auto carry = [self] {
    if (CutoutDetectionUI* c = self.get()) c->CarryFromNotchDelayed();
  };
  watcher->OnOrientationChange.AddListener(carry);
  watcher->OnCutoutsPositionChange.AddListener(carry);
  initialized = true;
}

void CutoutDetectionUI::CarryFromNotchDelayed() {
  CarryFromNotch();
  Invoke([this] { CarryFromNotch(); }, 1);
  Invoke([this] { CarryFromNotch(); }, 2);
}

void CutoutDetectionUI::CarryFromNotch() {
  if (!initialized) Init();
  kiln::RectTransform* rect = rectTransform.get();
  if (!rect) return;
  cutouts = ScreenCutouts();
  // Starting from the recorded position keeps repeated passes from adding their shifts together.
  rect->set_anchoredPosition(originalAnchoredPosition);
  // Only x goes back to the recorded value; a y changed since Init is kept.
  for (size_t i = 0; i < pinnedTransforms.size() && i < pinnedTransformsPositions.size(); ++i)
    if (kiln::RectTransform* p = pinnedTransforms[i].get())
      p->set_anchoredPosition({pinnedTransformsPositions[i].x, p->anchoredPosition().y});
  float w = rect->rect().width * rect->lossyScale().x;
  float half = static_cast<float>(kiln::Screen::width() / 2);
  float height = static_cast<float>(kiln::Screen::height());
  for (const kiln::Rect& cutout : cutouts) {
    if (!RectOverlaps(WorldRect(rect), cutout)) continue;
    // The position is read again for each cutout, since an earlier one may already have moved the
    // element.
    kiln::Vector3 pos = rect->position();
    float d = OverlapWidth({pos.x - w / 2, pos.y}, {pos.x + w / 2, pos.y}, cutout);
    // On a screen 768 high, an overlap of 50 becomes 50 * 1536 / 768 = 100 canvas units.
    float move = d * referenceY / height;
    kiln::Vector2 shift{cutout.x < half ? move : -move, 0};
    rect->set_anchoredPosition(rect->anchoredPosition() + shift);
    for (const kiln::Ref<kiln::RectTransform>& p : pinnedTransforms)
      if (kiln::RectTransform* pr = p.get()) pr->set_anchoredPosition(pr->anchoredPosition() + shift);
  }
}

bool CutoutDetectionUI::RectOverlaps(const kiln::Rect& rect, const kiln::Rect& cutout) { return rect.Overlaps(cutout); }

float CutoutDetectionUI::OverlapWidth(kiln::Vector2 min, kiln::Vector2 max, const kiln::Rect& cutout) {
  float bl = min.x, br = max.x, y = min.y;
  float nl = cutout.xMin(), nr = cutout.xMax(), nb = cutout.yMin(), nt = cutout.yMax();
  // The cases in order: the cutout covers the span's left end, its right end, the whole span, or a
  // part strictly inside it.
  bool horizontal = (nl <= bl && bl < nr && br >= nr) || (bl <= nl && nl < br && br <= nr) || (bl >= nl && br <= nr) ||
                    (bl < nl && br > nr);
  bool vertical = nb <= y && y <= nt;
  if (!horizontal || !vertical) return 0;
  float half = static_cast<float>(kiln::Screen::width() / 2);
  // On a screen 2000 wide, a span from 50 to 250 and a cutout from 0 to 100 give 100 - 50 = 50,
  // the distance that clears the cutout to the right.
  return (bl + br) / 2 < half ? nr - bl : br - nl;
}

kiln::Rect CutoutDetectionUI::WorldRect(kiln::RectTransform* rect) {
  kiln::Vector3 scale = rect->lossyScale();
  float width = rect->rect().width * scale.x, height = rect->rect().height * scale.y;
  kiln::Vector3 p = rect->position();
  return {p.x - width / 2, p.y - height / 2, width, height};
}

}  // namespace Vellum

KILN_REGISTER(Vellum::CutoutDetectionUI)
