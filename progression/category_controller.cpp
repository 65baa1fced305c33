/*
 * Handles a click in a scroll menu, whether it opens a category list, dresses the character or
 * places a decoration. ActivateItem is the main path: it clears incompatible choices and surplus
 * copies, leaves a repeated click to ClickedOnAlreadySelectedItem, hides the previous object, then
 * shows the new one and stores it in currentlyActive. In decorate mode a chosen DecorateItem
 * serves as a template, and a clone from SpawnCloneItem is shown in its place.
 * ActivateItemsOnStart restores saved choices by a shorter route that skips the state check,
 * sounds and repeat handling.
 */
#include "progression/category_controller.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/routine/time.h"
#include "engine/ui/rect_transform.h"
#include "progression/decorate_item.h"
#include "progression/scroll_view.h"
#include "progression/scroll_view_arrow.h"
#include "progression/scroll_view_item.h"
#include "progression/template45.h"
#include "scene/animation_slots.h"
#include "scene/audio_player.h"
#include "scene/button.h"
#include "scene/play_obj.h"

namespace Quorvik {

namespace {

// Triggers START when the item's animation controller has a slot for it.
void TriggerStart(kiln::GameObject* go) {
  auto* p = go ? go->GetComponent<Vellum::PlayObj>() : nullptr;
  if (!p) return;
  auto* slots = dynamic_cast<Vellum::AnimationSlots*>(p->m_animationController.get());
  if (slots && slots->HasAnimationSlot(Vellum::PlayObjEvent::START)) p->TriggerEvent(Vellum::PlayObjEvent::START);
}

}  // namespace

void CategoryController::SetShown(kiln::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void CategoryController::Awake() {
  if (auto* s = GetComponent<kiln::ScrollRect>()) s->movementType = kiln::ScrollRect::MovementType::Clamped;
}

void CategoryController::Start() {
  // Until this runs, state is POPUP_BUY, so ActivateItem ignores clicks and Update holds the
  // scrolling off.
  state = GameState::ENABLED;
  audioSource = gameObject()->AddComponent<kiln::AudioSource>();
  audioSource->set_loop(false);
  Template45* t = Template45::Current();
  decorateMode = !(t && t->dressupMode);
}

void CategoryController::Update() {
  auto* s = GetComponent<kiln::ScrollRect>();
  if (!s) return;
  if (state == GameState::POPUP_BUY || state == GameState::POPUP_GET_MONEY)
    s->set_enabled(false);
  else if (state == GameState::ENABLED)
    s->set_enabled(true);
}

void CategoryController::ActivateItem(kiln::GameObject* item, kiln::Image* itemBg,
                                      const std::optional<Template45Item>& itemData) {
  if (state != GameState::ENABLED) return;
  CheckIfOneCategoryRemovesOther();
  RemoveFirstDecorateItem();
  if (itemBg) {
    if (auto* b = itemBg->GetComponent<Vellum::Button>()) b->ForcePulsate();
  }
  auto* sounds = Vellum::AudioPlayer::defaultSounds();
  if (audioSource && sounds && sounds->vellumClick) audioSource->PlayOneShot(sounds->vellumClick, 1);
  if (ClickedOnAlreadySelectedItem(item, itemBg, itemData)) return;

  if (kiln::GameObject* cur = currentlyActive.get()) {
    // Placed copies stay in the scene in decorate mode; only an open category list is closed.
    if (decorateMode) {
      if (cur->GetComponent<CategoryController>()) SetShown(cur, false);
    } else if (cur->name == "Scroll View") {
      RemoveAllItems();
    } else {
      // Companion items are switched off along with the item that brought them in.
      if (auto* d = cur->GetComponent<DecorateItem>()) CheckIfAddAutomaticallyWithOtherItem(d, false);
      SetShown(cur, false);
    }
    SetSelectedColor(itemBg, false);
  }

  if (item) {
    if (auto* list = item->GetComponent<CategoryController>()) list->CheckToActivateArrows();
    auto* d = item->GetComponent<DecorateItem>();
    if (d && d->appearSound && audioSource) audioSource->PlayOneShot(d->appearSound, d->appearSoundVolume);
    if (decorateMode) {
      if (d) {
        // Read before it is set: the first copy goes to the item's own place, later ones get a
        // random offset.
        bool again = d->alreadySpawned;
        d->alreadySpawned = true;
        // From here item means the copy, so the code below positions, shows and remembers the copy
        // and not the menu's original.
        item = SpawnCloneItem(item, std::nullopt, again);
        if (auto* copy = item->GetComponent<DecorateItem>()) {
          spawnedItems.emplace_back(copy);
          copy->canFollowMouse = true;
        }
      }
      if (Template45* t = Template45::Current()) {
        // The shared counter drops by 0.001 before each use, which gives successive placements
        // their own depths.
        t->decorateItemsZIndex -= 0.001f;
        kiln::Vector3 p = item->transform()->position();
        item->transform()->set_position({p.x, p.y, t->decorateItemsZIndex});
      }
    }
    if (auto* shown = item->GetComponent<DecorateItem>()) {
      if (itemData) shown->itemData = *itemData;
      shown->alreadySpawned = true;
      TriggerStart(item);
      CheckIfAddAutomaticallyWithOtherItem(shown, true);
    }
    SetShown(item, true);
    SetSelectedColor(itemBg, true);
  }
  currentlyActive = item;
}

bool CategoryController::ClickedOnAlreadySelectedItem(kiln::GameObject* item, kiln::Image* itemBg,
                                                      const std::optional<Template45Item>& itemData) {
  if (kiln::GameObject* cur = currentlyActive.get()) {
    // An item that was hidden elsewhere, as by CheckIfAddAutomaticallyWithOtherItem, is forgotten
    // here, so this click shows it again instead of counting as a second one.
    if (cur->GetComponent<DecorateItem>() && !cur->activeSelf()) currentlyActive = nullptr;
  }
  if (!item || item != currentlyActive.get()) return false;
  if (item->GetComponent<CategoryController>()) {
    SetSelectedColor(itemBg, true);
    return true;
  }
  if (decorateMode) {
    SpawnCloneItem(item, itemData, true);
    SetSelectedColor(itemBg, true);
    return true;
  }
  // Without secondClickRemovesItem a repeated click changes nothing here, yet still returns true
  // so that ActivateItem stops.
  Template45* t = Template45::Current();
  if (t && t->secondClickRemovesItem) {
    SetShown(item, false);
    SetSelectedColor(itemBg, false);
    if (auto* d = item->GetComponent<DecorateItem>()) CheckIfAddAutomaticallyWithOtherItem(d, false);
    currentlyActive = nullptr;
  }
  return true;
}

void CategoryController::CheckIfOneCategoryRemovesOther() {
  if (GetComponent<ScrollView>() || decorateMode || incompatibleCategories.empty()) return;
  for (CategoryController* cc : kiln::FindObjectsOfType<CategoryController>(true)) {
    for (int n : incompatibleCategories) {
      kiln::GameObject* cur = cc->currentlyActive.get();
      // The listed numbers are one above categoryID: an entry of 3 matches the controller whose
      // categoryID is 2.
      if (cc->categoryID + 1 == n && cur && cur->GetComponent<Vellum::PlayObj>()) {
        SetShown(cur, false);
        cc->currentlyActive = nullptr;
      }
    }
  }
}

void CategoryController::RemoveFirstDecorateItem() {
  if (!decorateMode) return;
  spawnedItemsCreated = true;
  // Checked before the new copy is added, so with a limit of 99 the list can reach 100; the next
  // click then removes the oldest.
  if (static_cast<int>(spawnedItems.size()) > itemsLimit) {
    kiln::Ref<DecorateItem> first = spawnedItems.front();
    spawnedItems.erase(spawnedItems.begin());
    if (first) kiln::Destroy(first->gameObject());
  }
}

// Hides the objects without destroying them, and only in oneColumnMode.
void CategoryController::RemoveAllItems() {
  Template45* t = Template45::Current();
  if (!t || !t->oneColumnMode) return;
  for (auto* entry : kiln::FindObjectsOfType<ScrollViewItem>()) SetShown(entry->item.get(), false);
}

void CategoryController::CheckIfAddAutomaticallyWithOtherItem(DecorateItem* dItem, bool enable) {
  Template45* t = Template45::Current();
  auto* p = dItem ? dItem->GetComponent<Vellum::PlayObj>() : nullptr;
  if (!t || !p || t->allDecorateItems.empty()) return;
  const std::string& id = p->objectID;
  // These values count as no id; otherwise an item without one could switch on everything that
  // lists the same placeholder.
  if (id.empty() || id == "0" || id == "none") return;
  for (auto& ref : t->allDecorateItems) {
    DecorateItem* other = ref.get();
    if (!other || other == dItem) continue;
    for (const std::string& s : other->autoAddWithItemList) {
      if (s == id) {
        other->alreadySpawned = enable;
        other->gameObject()->SetActive(enable);
        break;
      }
    }
  }
}

void CategoryController::SetSelectedColor(kiln::Image* itemBg, bool selected) {
  if (!itemBg) return;
  float a = itemBg->sprite ? (selected ? 0.5f : 1.0f) : (selected ? 0.55f : 0.9f);
  itemBg->color = kiln::Color{1, 1, 1, a};
}

bool CategoryController::ContentFits() const {
  auto* s = GetComponent<kiln::ScrollRect>();
  // A list with no scroll rect, content or area counts as fitting, so callers treat it as having
  // nothing to scroll.
  if (!s || !s->content) return true;
  auto* area = GetComponent<kiln::RectTransform>();
  if (!area) return true;
  kiln::Rect a = area->rect(), c = s->content->rect();
  return a.width >= c.width && a.height >= c.height;
}

void CategoryController::CheckToActivateArrows() {
  auto* s = GetComponent<kiln::ScrollRect>();
  for (auto& arrow : myArrows) {
    if (!arrow) continue;
    if (ContentFits()) {
      if (s) s->set_enabled(false);
      arrow->SetActive(false);
    } else if (arrow->activeSelf()) {
      if (auto* a = arrow->GetComponent<ScrollViewArrow>()) a->AssignScrollRect(s);
    }
  }
}

kiln::GameObject* CategoryController::SpawnCloneItem(kiln::GameObject* item, const std::optional<Template45Item>& itemData,
                                                     bool isNew) {
  auto* d = item->GetComponent<DecorateItem>();
  kiln::Vector3 place = d ? d->spawnPosition : kiln::Vector3{};
  // A spawnPosition of exactly zero counts as unset, and the item's own position is used.
  if (place.x == 0 && place.y == 0 && place.z == 0) place = item->transform()->position();
  if (isNew) {
    kiln::Vector3 r = RandomSpawnPosition(place);
    place.x = r.x;
    place.y = r.y;
  }
  // The counter belongs to the class, so clones from different lists also get descending depths,
  // 0.01 apart.
  Template45::lastItemIndex -= 0.01f;
  kiln::GameObject* copy =
      kiln::Instantiate(item, kiln::Vector3{place.x, place.y, Template45::lastItemIndex}, item->transform()->rotation());
  if (auto* cd = copy->GetComponent<DecorateItem>()) {
    cd->canFollowMouse = true;
    if (itemData) cd->itemData = *itemData;
  }
  TriggerStart(copy);
  return copy;
}

kiln::Vector3 CategoryController::RandomSpawnPosition(kiln::Vector3 p) {
  // A random angle places the point on an ellipse with radii of a fifth of x and y: (5, 10) at
  // angle 0 gives (6, 10).
  float a = kiln::Random::value() * 2 * static_cast<float>(M_PI);
  float z = -1;
  if (Template45* t = Template45::Current()) z = t->decorateItemsZIndex -= 0.001f;
  // The offset is proportional to the coordinates themselves: a place at the origin gets none.
  return {p.x + std::cos(a) / 5 * p.x, p.y + std::sin(a) / 5 * p.y, z};
}

void CategoryController::ActivateItemsOnStart(kiln::GameObject* item, kiln::Image* itemBg, const Template45Item& data,
                                              bool dressupMode) {
  // Set from the argument, so restoring does not depend on Start having run.
  decorateMode = !dressupMode;
  CheckIfOneCategoryRemovesOther();
  if (dressupMode) {
    if (item) {
      SetShown(item, true);
      if (auto* d = item->GetComponent<DecorateItem>()) {
        d->alreadySpawned = true;
        d->itemData = data;
        CheckIfAddAutomaticallyWithOtherItem(d, true);
      }
    }
    SetSelectedColor(itemBg, true);
    currentlyActive = item;
    return;
  }
  auto* d = item ? item->GetComponent<DecorateItem>() : nullptr;
  if (!d) return;
  d->alreadySpawned = true;
  // isNew is false because the saved position replaces the spawn position below, which makes a
  // random offset pointless.
  kiln::GameObject* c = SpawnCloneItem(item, data, false);
  float x = static_cast<float>(data.pos_x), y = static_cast<float>(data.pos_y);
  // One coordinate out of range converts both: a saved (712, 248) becomes (1, 0.5) with z -2,
  // while (3, 2) is kept with depth_index as z.
  kiln::Vector3 pos{x, y, static_cast<float>(data.depth_index)};
  // A position saved in the earlier edition's pixel units.
  if (std::fabs(x) > 8 || std::fabs(y) > 4) pos = {(x - 512) / 200, (348 - y) / 200, -2};
  c->transform()->set_position(pos);
  if (auto* p = c->GetComponent<Vellum::PlayObj>()) p->m_position = pos;
  c->SetActive(true);
}

void CategoryController::AssignArrow(kiln::GameObject* arrow) {
  // Accepts an arrow while the list holds none or one, so a third is ignored.
  if (myArrows.size() <= 1) myArrows.emplace_back(arrow);
}

kiln::Routine CategoryController::StartScroll() {
  auto* s = GetComponent<kiln::ScrollRect>();
  auto* area = GetComponent<kiln::RectTransform>();
  if (!s || !s->content || !area || ContentFits()) co_return;
  kiln::RectTransform* content = s->content.get();
  // The start offset is the height that does not fit: 2000 of content in an area of 600 gives
  // 1400, capped to 1300, which takes about 1.2 seconds to slide back.
  float d = content->sizeDelta().y - area->sizeDelta().y;
  if (d > INTRO_SCROLL_START_LIMIT) d = INTRO_SCROLL_START_LIMIT;
  content->set_localPosition({0, d, 0});
  float remembered = d;
  // Ends at the top, or as soon as y exceeds the value written last, which means something else,
  // such as a drag, has moved the content.
  while (content && content->localPosition().y > 0 && content->localPosition().y <= remembered) {
    kiln::Vector3 lp = content->localPosition();
    lp.y -= INTRO_SCROLL_SPEED * kiln::Time::deltaTime();
    content->set_localPosition(lp);
    remembered = lp.y;
    co_await kiln::NextFrame{};
  }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::CategoryController)
