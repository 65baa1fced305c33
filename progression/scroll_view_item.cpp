/*
 * Turns a tap on a menu entry into a choice, a purchase or an ad, and carries the outcome through
 * a small state machine. Start reads the locks from the item's PlayObj and lifts those already met
 * or bought. OnClick acts only in ENABLED; for a popup or an ad it moves state on, and Update then
 * polls until it can return to ENABLED. A completed purchase or ad ends in RemoveLock followed by
 * ConfirmPurchase, which records and activates the item.
 */
#include "progression/scroll_view_item.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "core/app_config.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/debug.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "progression/category_controller.h"
#include "progression/decorate_item.h"
#include "progression/coin_system.h"
#include "progression/level_up_system.h"
#include "progression/popup_buy.h"
#include "progression/popup_get_coins.h"
#include "progression/scroll_view.h"
#include "progression/scroll_view_arrow.h"
#include "progression/template45.h"
#include "scene/audio_player.h"
#include "scene/button.h"
#include "scene/game_manager.h"
#include "scene/play_obj.h"

namespace Quorvik {

kiln::Vector3 ScrollViewItem::PointerWorld() const {
  kiln::Camera* cam = kiln::Camera::main();
  return cam ? cam->ScreenToWorldPoint(kiln::Input::mousePosition()) : kiln::Vector3{};
}

int ScrollViewItem::CategoryNumber() const {
  if (oneColumnMode) return 0;
  return categoryController ? categoryController->categoryID : 0;
}

kiln::Image* ScrollViewItem::TileImage() const {
  kiln::Transform* parent = transform()->parent();
  return parent ? parent->GetComponent<kiln::Image>() : nullptr;
}

// Choices are stored one below itemID and purchases with itemID itself: itemID 3 gives index 2
// here but 3 in ConfirmPurchase. Start compares against the purchase form, so the two must not be
// mixed.
Template45Item ScrollViewItem::ItemData() const {
  Template45Item r;
  r.category = CategoryNumber();
  r.item_index = itemID - 1;
  return r;
}

void ScrollViewItem::Start() {
  state = GameState::ENABLED;
  Template45* t = Template45::Current();
  oneColumnMode = t && t->oneColumnMode;
  scrollViewArrows.clear();
  for (ScrollViewArrow* a : kiln::FindObjectsOfType<ScrollViewArrow>()) scrollViewArrows.emplace_back(a);
  auto* p = item ? item->GetComponent<Vellum::PlayObj>() : nullptr;
  if (!p) return;
  // Read before the lock checks, because RemoveLock(false) sets price to 0 and a later read would
  // bring the coin lock back.
  price = p->lockedWithCoins;
  if (p->lockedWithAd) {
    if (Vellum::GameManager::CheckLock(Vellum::GameManager::AdLock, "", true)) {
      lockedWithAd = false;
      RemoveLock(false);
    } else {
      lockedWithAd = true;
    }
  }
  lockedWithLevel = p->lockedWithLevel;
  if (lockedWithLevel > 0 && !IsLockedWithLevel()) RemoveLock(false);
  SwitchLockImage();
  if (!oneColumnMode && t) {
    for (const std::string& text : t->purchaseList) {
      auto rec = SavedChoices::ParsePurchase(text);
      if (rec && rec->category == CategoryNumber() && rec->item_index == itemID) RemoveLock(false);
    }
  }
  getCoinsPopup = kiln::FindObjectOfType<PopupGetCoins>();
  if (kiln::Transform* parent = transform()->parent()) {
    if (auto* b = parent->GetComponent<Vellum::Button>()) b->AttachItem([this] { OnClick(); });
  }
  if (!hasThumbnailID || thumbnailID.find(std::to_string(p->imgID)) != std::string::npos) {
    // The item is switched on just while its sprite is read, then put back as it was, so a hidden
    // item stays hidden.
    bool wasActive = item->activeSelf();
    item->SetActive(true);
    auto* sr = item->GetComponent<kiln::SpriteRenderer>();
    auto* img = GetComponent<kiln::Image>();
    if (sr && img && sr->sprite) img->sprite = sr->sprite;
    item->SetActive(wasActive);
  }
  if (customSize) {
    auto* img = GetComponent<kiln::Image>();
    auto* rt = GetComponent<kiln::RectTransform>();
    if (img && img->sprite && rt) {
      kiln::Rect r = img->sprite->rect();
      float w = r.width, h = r.height;
      // The longer side becomes 150 and the other keeps the aspect: 300x200 gives 150x100, 200x400
      // gives 75x150.
      if (w > 0 && h > 0) rt->set_sizeDelta(w > h ? kiln::Vector2{150, h / (w / 150)} : kiln::Vector2{w / (h / 150), 150});
    }
  }
}

void ScrollViewItem::OnMouseDown() {
  if (inputAllowed) startingPos = PointerWorld();
}

// A required level of 5 locks at level 4 and opens at 5. With no LevelUpSystem nothing is locked,
// so a true result also means that the instance OnClick calls next exists.
bool ScrollViewItem::IsLockedWithLevel() const {
  LevelUpSystem* l = LevelUpSystem::instance();
  return l && l->currentLevel < lockedWithLevel;
}

void ScrollViewItem::OnClick() {
  if (!inputAllowed || state != GameState::ENABLED) return;
  kiln::Vector3 now = PointerWorld();
  float dx = now.x - startingPos.x, dy = now.y - startingPos.y, dz = now.z - startingPos.z;
  // Compares squares to spare a root: the limit is 0.25 * 0.25 = 0.0625, so a move of 0.2 (0.04)
  // is a tap and 0.3 (0.09) counts as a drag.
  if (dx * dx + dy * dy + dz * dz >= DRAG_DISTANCE * DRAG_DISTANCE) return;
  for (auto& a : scrollViewArrows)
    if (a && a->IsPressed()) return;
  CoinSystem* coins = CoinSystem::instance();
  // A positive price comes first: the ad and level locks are looked at only when no coins are due.
  if (price <= 0) {
    if (lockedWithAd) {
      state = GameState::SHOW_AD;
    } else if (IsLockedWithLevel()) {
      LevelUpSystem::instance()->PlayNotEnoughLevel();
    } else {
      DeselectCategories();
      // An item with its own CategoryController opens a list, so it is passed without item data
      // and is not saved as a choice.
      bool opensList = item && item->GetComponent<CategoryController>();
      if (categoryController)
        categoryController->ActivateItem(item.get(), TileImage(),
                                         opensList ? std::nullopt : std::optional<Template45Item>(ItemData()));
      // Runs after ActivateItem, as AddItemToList looks at whether the item is shown at that
      // moment.
      if (!opensList) SavePlayerData();
    }
    return;
  }
  auto openBuy = [this] {
    if (kiln::GameObject* go = kiln::GameObject::Find(BUY_POPUP_OBJECT)) buyPopup = go->GetComponent<PopupBuy>();
    if (!buyPopup) {
      kiln::Debug::LogWarning("No buy popup in the scene");
      return false;
    }
    buyPopup->SetImage(gameObject(), price, this);
    buyPopup->isActive = true;
    state = GameState::POPUP_BUY;
    return true;
  };
  if (coins && coins->IsEnaughCoins(price)) {
    openBuy();
    return;
  }
  auto* sounds = Vellum::AudioPlayer::defaultSounds();
  if (sounds && sounds->vellumWrong) kiln::AudioSource::PlayClipAtPoint(sounds->vellumWrong, {}, 1);
  // If one of these conditions fails, the buy popup opens instead and reports the missing coins.
  if (AdServices::state != 0 && !Vellum::GameManager::CheckLock(Vellum::GameManager::AdLock, "", false) &&
      AppConfig::settings.rewarded_ads_enabled && getCoinsPopup) {
    getCoinsPopup->PlayAnimation("get_coins_show");
    if (getCoinsPopup->btnWatchAd) getCoinsPopup->btnWatchAd->gameObject()->SetActive(true);
    getCoinsPopup->isActive = true;
    state = GameState::POPUP_GET_MONEY;
  } else if (openBuy()) {
    buyPopup->NotEnoughCoins();
  }
}

void ScrollViewItem::Update() {
  SwitchLockImage();
  CategoryController* cc = categoryController.get();
  switch (state) {
    case GameState::POPUP_BUY:
      // The check on the controller's state makes the switch-off run once, not on every frame the
      // popup is open.
      if (cc && cc->state != CategoryController::GameState::POPUP_BUY) {
        EnableInteractionWithScrollView(false);
        cc->state = CategoryController::GameState::POPUP_BUY;
      }
      if (buyPopup && !buyPopup->isActive) {
        if (cc) cc->state = CategoryController::GameState::ENABLED;
        EnableInteractionWithScrollView(true);
        state = GameState::ENABLED;
        // Closing alone buys nothing; the unlock depends on the flag the popup leaves behind.
        if (buyPopup->itemPurchased) {
          RemoveLock(false);
          ConfirmPurchase();
        }
      }
      break;
    case GameState::POPUP_GET_MONEY:
      if (cc && cc->state != CategoryController::GameState::POPUP_GET_MONEY) {
        cc->state = CategoryController::GameState::POPUP_GET_MONEY;
        EnableInteractionWithScrollView(false);
      }
      if (getCoinsPopup && !getCoinsPopup->isActive) {
        if (cc) cc->state = CategoryController::GameState::ENABLED;
        EnableInteractionWithScrollView(true);
        state = GameState::ENABLED;
      }
      break;
    case GameState::SHOW_AD:
      if (AdServices::CanShowAd(AdLocation::KEYWORD_DRESS_UP_ITEM, true) &&
          AdServices::ShowAd(AdLocation::KEYWORD_DRESS_UP_ITEM, nullptr)) {
        state = GameState::SHOWING_AD;
      } else {
        if (auto* w = kiln::FindObjectOfType<WarningPopup>()) w->ShowWarning(true);
        state = GameState::ENABLED;
      }
      break;
    case GameState::SHOWING_AD:
      // After a completed ad the entry stays closed to taps for one more Update: the unlock
      // happens in one frame, ENABLED returns in the next.
      if (waitOneFrame) {
        waitOneFrame = false;
        state = GameState::ENABLED;
      } else if (AdServices::state != AdServices::STATE_SHOWING_AD) {
        if (AdServices::ad_completed) {
          RemoveLock(false);
          ConfirmPurchase();
          AdServices::ad_completed = false;
          waitOneFrame = true;
        } else {
          state = GameState::ENABLED;
        }
      }
      break;
    case GameState::ENABLED:
      break;
  }
}

void ScrollViewItem::SwitchLockImage() {
  CoinSystem* coins = CoinSystem::instance();
  // The children are switched only when the balance has changed since the last pass;
  // lastCoinsValue starts at -1, so a balance of 0 still gets its first pass.
  if (!coins || coins->currentCoins == lastCoinsValue || transform()->childCount() == 0 || price <= 0) return;
  bool enough = coins->IsEnaughCoins(price);
  for (int i = 0; i < transform()->childCount(); ++i) {
    kiln::GameObject* c = transform()->GetChild(i)->gameObject();
    if (c->name == "not_enough_coins") c->SetActive(!enough);
    if (c->name == "coins_lock") c->SetActive(enough);
  }
  lastCoinsValue = coins->currentCoins;
}

void ScrollViewItem::DeselectCategories() {
  if (!categoryController) return;
  for (ScrollViewItem* e : categoryController->GetComponentsInChildren<ScrollViewItem>()) {
    if (kiln::Image* bg = e->TileImage()) bg->color = kiln::Color{1, 1, 1, bg->sprite ? 1.0f : 0.9f};
  }
}

// With true just the ad_lock child goes and the price stays; with false all children go and the
// price becomes 0. lockedWithLevel is left alone in both, so OnClick still checks the level.
void ScrollViewItem::RemoveLock(bool removeAdLock) {
  lockedWithAd = false;
  if (removeAdLock) {
    for (int i = 0; i < transform()->childCount(); ++i) {
      kiln::GameObject* c = transform()->GetChild(i)->gameObject();
      if (c->name == "ad_lock") {
        kiln::Destroy(c);
        break;
      }
    }
    return;
  }
  for (int i = 0; i < transform()->childCount(); ++i) kiln::Destroy(transform()->GetChild(i)->gameObject());
  DeselectCategories();
  price = 0;
}

// Frees the entry in memory: unlike RemoveLock it keeps the children, and unlike ConfirmPurchase
// it saves nothing.
void ScrollViewItem::SetBought() {
  DeselectCategories();
  lockedWithAd = false;
  price = 0;
}

void ScrollViewItem::ConfirmPurchase() {
  Template45Purchase rec;
  rec.category = CategoryNumber();
  rec.item_index = itemID;
  // Start searches this same list, which is how a recorded purchase lifts the lock again.
  if (Template45* t = Template45::Current()) t->purchaseList.push_back(SavedChoices::Text(rec));
  SavePurchases();
  SavePlayerData();
  if (categoryController) categoryController->ActivateItem(item.get(), TileImage(), ItemData());
}

void ScrollViewItem::SavePurchases() {
  // The cast gives null both for no template and for one of another type; the first case stops
  // below, the second falls back to Template45::Current.
  auto* active = dynamic_cast<Template45*>(Vellum::Template::activeInstance());
  if (!Vellum::Template::activeInstance()) {
    kiln::Debug::Log("Template.activeInstance == null");
    return;
  }
  Template45* t = active ? active : Template45::Current();
  if (t) t->SavePurchases();
}

void ScrollViewItem::SavePlayerData() {
  Template45* t = Template45::Current();
  if (!t || !t->dressupMode) return;
  AddItemToList(t->selectedItemList);
  t->SaveUsedItems();
}

void ScrollViewItem::AddItemToList(std::vector<std::string>& list) {
  Template45* t = Template45::Current();
  // A second tap that leaves the item shown keeps its record, so a restart shows it again.
  bool stillShown = item && item->activeSelf();
  SavedChoices::AddItemToList(list, ItemData(), t && t->showRemoveBtn, stillShown);
}

void ScrollViewItem::EnableInteractionWithScrollView(bool enable) {
  // Reaches beyond the menu: the colliders ScrollViewArrow::Start adds are polygon colliders and
  // are switched too.
  for (auto* c : kiln::FindObjectsOfType<kiln::PolygonCollider2D>(true)) c->set_enabled(enable);
  if (ScrollView* menu = kiln::FindObjectOfType<ScrollView>(true)) {
    menu->set_enabled(enable);
    for (auto* b : menu->GetComponentsInChildren<kiln::BoxCollider2D>(true)) b->set_enabled(enable);
  }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::ScrollViewItem)
