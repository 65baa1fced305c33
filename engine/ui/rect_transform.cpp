#include "engine/ui/rect_transform.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"

namespace kiln {

namespace {
// True while rects are being placed: the local-position changes that placing makes must not
// be read back as moves of the anchored positions.
int& PlacingDepth() {
  static int depth = 0;
  return depth;
}

// Counts changes that may change a rect anywhere (sizes, anchors, pivots, parents); a rect
// worked out since the last change is kept and handed out again.
uint64_t& RectGeneration() {
  static uint64_t generation = 1;
  return generation;
}
}  // namespace

uint64_t RectTransform::changeCount() { return RectGeneration(); }

Rect RectTransform::ParentRect() const {
  if (const RectTransform* p = AsRectTransform(parent())) return p->rect();
  return Rect();
}

Vector2 RectTransform::AnchorReference() const {
  Rect p = ParentRect();
  Vector2 aMin{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
  Vector2 aMax{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
  return {aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
}

Rect RectTransform::rect() const {
  if (rectGeneration_ == RectGeneration() && rectParent_ == parent()) return rect_;
  Rect p = ParentRect();
  float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  rect_ = Rect(-pivot_.x * w, -pivot_.y * h, w, h);
  rectGeneration_ = RectGeneration();
  rectParent_ = parent();
  return rect_;
}

void RectTransform::Place() {
  Vector2 ref = AnchorReference();
  Vector3 lp{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z};
  placed_ = lp;
  if (!(lp == localPosition())) {
    ++PlacingDepth();
    set_localPosition(lp);
    --PlacingDepth();
  }
}

void RectTransform::Relayout() {
  Place();
  for (Transform* c : children())
    if (auto* r = AsRectTransform(c)) r->Relayout();
}

void RectTransform::ForceUpdateRectTransforms() { Relayout(); }

void RectTransform::Resized() {
  ++RectGeneration();
  Relayout();
}

void RectTransform::OnTransformChanged() {
  if (PlacingDepth() > 0) return;
  ++RectGeneration();  // a new parent changes the rect
  // Only a changed local position moves the anchored position; a new parent or a parent that
  // moved leaves it, and the next placement puts the rect where its anchors say.
  Vector3 lp = localPosition();
  if (lp.x == placed_.x && lp.y == placed_.y) return;
  Vector2 ref = AnchorReference();
  anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
  placed_ = lp;
}

void RectTransform::set_anchorMin(Vector2 v) { anchorMin_ = v; Resized(); }
void RectTransform::set_anchorMax(Vector2 v) { anchorMax_ = v; Resized(); }
void RectTransform::set_pivot(Vector2 v) { pivot_ = v; Resized(); }
void RectTransform::set_anchoredPosition(Vector2 v) { anchoredPosition_ = v; Place(); }
void RectTransform::set_sizeDelta(Vector2 v) { sizeDelta_ = v; Resized(); }

Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta_ = sizeDelta_ - d;
  anchoredPosition_ = anchoredPosition_ + Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  Resized();
}

void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ = sizeDelta_ + d;
  anchoredPosition_ = anchoredPosition_ + Vector2{d.x * pivot_.x, d.y * pivot_.y};
  Resized();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect p = ParentRect();
  if (axis == Axis::Horizontal) sizeDelta_.x = size - p.width * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - p.height * (anchorMax_.y - anchorMin_.y);
  Resized();
}

void RectTransform::GetLocalCorners(Vector3 c[4]) const {
  Rect r = rect();
  c[0] = {r.x, r.y, 0};
  c[1] = {r.x, r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
  GetLocalCorners(c);
  const Matrix4x4& m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) c[i] = m.MultiplyPoint(c[i]);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 sp, const Camera* cam,
                                                              Vector2& local) {
  // The screen point's ray meets the rect's plane; with an orthographic camera the ray runs
  // along the camera's forward axis. The plane is spanned by the rect's own x and y axes in the
  // world, so a rect scaled flat in depth (z scale 0) is hit like any other.
  const Matrix4x4& toWorld = rt.localToWorldMatrix();
  Vector3 o, d;
  if (cam) {
    o = cam->ScreenToWorldPoint({sp.x, sp.y, 0});
    d = cam->transform() ? cam->transform()->forward() : Vector3::forward();
  } else {
    o = {sp.x, sp.y, -1000};
    d = {0, 0, 1};
  }
  auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  Vector3 origin = toWorld.MultiplyPoint({0, 0, 0});
  Vector3 ax = toWorld.MultiplyVector({1, 0, 0}), ay = toWorld.MultiplyVector({0, 1, 0});
  Vector3 n{ax.y * ay.z - ax.z * ay.y, ax.z * ay.x - ax.x * ay.z, ax.x * ay.y - ax.y * ay.x};
  float facing = dot(d, n);
  if (std::fabs(facing) < 1e-12f) return false;  // seen edge-on, or scaled to nothing in x or y
  Vector3 hit = o + d * (dot(origin - o, n) / facing);
  Vector3 rel = hit - origin;
  // rel = u ax + v ay, solved on the plane (the axes need not be square to each other).
  float aa = dot(ax, ax), ab = dot(ax, ay), bb = dot(ay, ay);
  float det = aa * bb - ab * ab;
  if (std::fabs(det) < 1e-20f) return false;
  float ra = dot(rel, ax), rb = dot(rel, ay);
  local = {(ra * bb - rb * ab) / det, (rb * aa - ra * ab) / det};
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 sp, const Camera* cam) {
  Vector2 lp;
  if (!ScreenPointToLocalPointInRectangle(rt, sp, cam, lp)) return false;
  Rect r = rt.rect();
  return lp.x >= r.x && lp.x <= r.xMax() && lp.y >= r.y && lp.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
  if (!cam) return {world.x, world.y};
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace kiln

KILN_REGISTER(kiln::RectTransform)
