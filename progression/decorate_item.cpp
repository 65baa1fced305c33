/*
 * Runs the drag of a placed item as a small state machine. Pressing starts following the pointer,
 * Update moves the item each frame, and Drop either destroys it in the bin, leaves it where it is
 * or starts a glide. The area, menu and screen checks do more than answer yes or no: on yes they
 * also store in endPosition where the glide must lead.
 */
#include "progression/decorate_item.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "engine/ui/rect_transform.h"
#include "progression/category_controller.h"
#include "progression/scroll_view.h"
#include "progression/template45.h"
#include "scene/audio_player.h"

namespace Quorvik {

double Round3(double v) {
  double scaled = v * 1000.0;
  double r = std::nearbyint(scaled);  // the default rounding mode: halves to even
  return r / 1000.0;
}

void DecorateItem::OnEnable() {
  // Items without a clothing type hide nothing, so several of them can be shown together.
  if (clothingType == ClothingType::None) return;
  for (DecorateItem* other : kiln::FindObjectsOfType<DecorateItem>()) {
    if (other != this && other->clothingType == clothingType) other->gameObject()->SetActive(false);
  }
}

void DecorateItem::Start() {
  playObj = GetComponent<Vellum::PlayObj>();
  // A copy already carries the colliders of its original.
  boxCollider = GetComponent<kiln::BoxCollider2D>();
  if (!boxCollider) boxCollider = gameObject()->AddComponent<kiln::BoxCollider2D>();
  polygonCollider = GetComponent<kiln::PolygonCollider2D>();
  if (!polygonCollider) polygonCollider = gameObject()->AddComponent<kiln::PolygonCollider2D>();
  spawnPosition = transform()->position();
  // Without a polygon on the centre object this stays empty, and the area check falls back to the
  // circle of boundsRadius.
  if (itemBoundsCenter) bounds_collider = itemBoundsCenter->GetComponent<kiln::PolygonCollider2D>();
}

kiln::Vector3 DecorateItem::PointerWorld() const {
  kiln::Camera* cam = kiln::Camera::main();
  return cam ? cam->ScreenToWorldPoint(kiln::Input::mousePosition()) : kiln::Vector3{};
}

void DecorateItem::OnMouseDown() {
  if (!canFollowMouse || !playObj) return;
  followingMouse = true;
  // Cancels an earlier glide; a flag left set would pull the item back to the old endPosition
  // after the next good drop.
  goBackToScreen = false;
  // Keeps the grabbed point under the pointer. An item at x 3 grabbed at 2.5 has offset 0.5, so a
  // pointer at 4 puts it at 4.5 without a jump.
  offset = playObj->m_position - PointerWorld();
}

void DecorateItem::OnMouseUp() { Drop(); }

void DecorateItem::Update() {
  if (!playObj) return;
  if (followingMouse) {
    kiln::Vector3 to = PointerWorld() + offset;
    kiln::Vector2 d{to.x - playObj->m_position.x, to.y - playObj->m_position.y};
    // Compares with the position before this frame's move, so a press without movement does not
    // bring up the bin.
    if (std::sqrt(d.x * d.x + d.y * d.y) > DRAG_BIN_DISTANCE) {
      if (Template45* t = Template45::Current()) t->ShowBin(true);
    }
    playObj->m_position = to;
  } else if (goBackToScreen) {
    kiln::Vector3 d = endPosition - playObj->m_position;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float step = GLIDE_SPEED * kiln::Time::deltaTime();
    // The last step lands exactly on endPosition instead of overshooting. At 0.02 s per frame a
    // step is 0.17 units. The flag stays set on arrival, which holds the item there until it is
    // grabbed again.
    playObj->m_position = len <= step || len == 0 ? endPosition : playObj->m_position + d * (step / len);
  }
}

void DecorateItem::Drop() {
  Template45* t = Template45::Current();
  if (t && t->dressupMode) return;
  followingMouse = false;
  if (t) t->ShowBin(false);
  // The bin comes before the position checks, since a discarded item needs no glide.
  if (t && t->binCollider && InBin(t->binCollider.get())) {
    auto* src = t->binCollider->GetComponent<kiln::AudioSource>();
    auto* sounds = Vellum::AudioPlayer::defaultSounds();
    // Played on the bin's own source, because the item is destroyed right after.
    if (src && sounds && sounds->vellumTrash) src->PlayOneShot(sounds->vellumTrash, 1);
    kiln::Destroy(gameObject());
    return;
  }
  // The first check that fires decides endPosition and the later ones are skipped, so one drop
  // gets one correction.
  if ((itemBoundsCenter && IsOutOfSmartObjectBounds()) || IsBehindScrollBars() || IsOutOfScreen())
    goBackToScreen = true;
}

bool DecorateItem::InBin(kiln::PolygonCollider2D* bin) const {
  if (polygonCollider && polygonCollider->IsTouching(bin)) return true;
  // Contacts are only reported for moving bodies; a resting copy over a resting bin is in it
  // when its position lies inside the bin's shape.
  kiln::Vector3 p = transform()->position();
  return bin->OverlapPoint({p.x, p.y});
}

bool DecorateItem::IsOutOfSmartObjectBounds() {
  kiln::Vector3 p = transform()->position();
  if (bounds_collider) {
    if (polygonCollider && bounds_collider->IsTouching(polygonCollider.get())) return false;
    // Outside the polygon the glide leads to the nearest point of the shape; z is kept, so the
    // item's depth does not change.
    kiln::Vector2 c = bounds_collider->ClosestPoint({p.x, p.y});
    endPosition = {c.x, c.y, p.z};
    return true;
  }
  if (!itemBoundsCenter) return false;
  kiln::Vector3 c = itemBoundsCenter->position();
  float dx = p.x - c.x, dy = p.y - c.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  if (dist <= boundsRadius) return false;
  // Moves the item along the line to the centre onto the circle. With centre (0, 0), radius 2 and
  // a drop at (3, 4) the distance is 5 and the target (1.2, 1.6).
  endPosition = {c.x + dx / dist * boundsRadius, c.y + dy / dist * boundsRadius, p.z};
  return true;
}

bool DecorateItem::IsBehindScrollBars() {
  Template45* t = Template45::Current();
  kiln::Vector3 p = transform()->position();
  bool behind = false;
  // The sign of the menu's anchored x tells a right-hand menu from a left-hand one; it matters
  // only when the template is not horizontal.
  ScrollView* menu = kiln::FindObjectOfType<ScrollView>();
  bool rightMenu = menu && menu->GetComponent<kiln::RectTransform>() &&
                   menu->GetComponent<kiln::RectTransform>()->anchoredPosition().x > 0;
  // Each controller is tested, and if several overlap the item, the last one found sets
  // endPosition.
  for (CategoryController* cc : kiln::FindObjectsOfType<CategoryController>()) {
    auto* r = cc->GetComponent<kiln::RectTransform>();
    if (!r) continue;
    float w = r->rect().width, h = r->rect().height;
    // Turns a point in the controller's local space into world space, where the item's position
    // and size are measured.
    auto R = [r](float x, float y) { return r->TransformPoint({x, y, 0}); };
    if (t && t->isHorizontal) {
      kiln::Vector3 s = boxCollider ? boxCollider->bounds().size() : kiln::Vector3{};
      float top = R(0, 1).y + w / 100, left = R(-1, 0).x;
      if (p.y - s.y / 2 < top && left < p.x + s.x / 2 && p.x - s.x / 2 < left + h / 100) {
        // Pushes the item up until its lower edge is 0.1 above the bar: top -3 and height 1 give y
        // -2.4.
        endPosition = {p.x, top + 0.1f + s.y / 2, p.z};
        behind = true;
      }
    } else if (rightMenu) {
      kiln::Vector3 s = polygonCollider ? polygonCollider->bounds().size() : kiln::Vector3{};
      float left = R(0, 0).x;
      if (left < p.x + s.x / 2 && p.y - s.y / 4 < R(0, -1).y && R(0, 1).y - h / 100 < p.y + s.y) {
        // Pushes the item left until its right edge meets the menu's: left 5 and width 2 give x 4.
        endPosition = {left - s.x / 2, p.y, p.z};
        behind = true;
      }
    } else {
      kiln::Vector3 s = boxCollider ? boxCollider->bounds().size() : kiln::Vector3{};
      float right = R(0, 0).x + w / 100;
      if (p.x - s.x / 2 < right && p.y - s.y / 4 < R(0, -1).y && R(0, 1).y - h / 100 < p.y) {
        // Pushes the item right with a gap of 0.1: right -5 and width 2 give x -3.9.
        endPosition = {right + 0.1f + s.x / 2, p.y, p.z};
        behind = true;
      }
    }
  }
  return behind;
}

bool DecorateItem::IsOutOfScreen() {
  kiln::Camera* cam = kiln::Camera::main();
  if (!cam) return false;
  kiln::Vector3 p = transform()->position();
  kiln::Vector3 s = cam->WorldToScreenPoint(p);
  float H = static_cast<float>(kiln::Screen::height());
  float boxH = boxCollider ? boxCollider->bounds().size().y : 0;
  // Half the box height in screen pixels, scaled with the screen: a box 2 units high gives 100 on
  // a screen 768 high and 200 on one 1536 high.
  float half = boxH / 2 * 100 / 768 * H;
  // The bottom is tested first, so an item too tall for the screen is aligned to the lower edge.
  if (s.y - half < 0) {
    kiln::Vector3 w = cam->ScreenToWorldPoint({s.x, half, 0});
    endPosition = {w.x, w.y, p.z};
    return true;
  }
  if (s.y + half > H) {
    kiln::Vector3 w = cam->ScreenToWorldPoint({s.x, H - half, 0});
    endPosition = {w.x, w.y, p.z};
    return true;
  }
  return false;
}

void DecorateItem::SavePositionData() {
  // Fills itemData only; storing it is left to the caller.
  kiln::Vector3 p = transform()->position();
  itemData.pos_x = Round3(p.x);
  itemData.pos_y = Round3(p.y);
  itemData.depth_index = Round3(p.z);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::DecorateItem)
