/*
 * Opens locks in two ways: TryRemoveLock takes a coin price at once, while an ad lock only sets
 * SHOW_AD and leaves the rest to Update, which shows the ad, waits for it and opens the lock on a
 * later frame. The lock itself lives in the fields of the PlayObj, and the badges are just its
 * picture. Too few coins open the coins popup and hold the state until it closes. Level locks are
 * not bought; they are compared with the player's current level.
 */
#include "scene/tool_lock.h"

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "core/app_config.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/developer_settings.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/coins_popup.h"
#include "scene/game_manager.h"
#include "scene/level_progress.h"
#include "scene/locks_prefabs.h"
#include "scene/play_obj.h"

namespace Vellum {

using Quorvik::AdLocation;
using Quorvik::AdServices;

void ToolLock::Awake() {
  playObj.reset(GetComponent<PlayObj>());
  // The badge's starting local position becomes the offset that UpdatePosition adds to the item's.
  // The ad badge is preferred over the coin badge in both places.
  if (adLock) lockOffset = adLock->transform()->localPosition();
  else if (coinLock) lockOffset = coinLock->transform()->localPosition();
  if (GameManager::CheckLock(GameManager::AdLock, "", false)) {
    RemoveLock(true);
    if (inactiveAfterUnlock) gameObject()->SetActive(false);
  }
  // With rewarded ads off, the ad badge could not be earned, so the badge and the flag go together
  // and the item is no longer held by an ad.
  if ((AdServices::state == AdServices::STATE_DISABLED || !Quorvik::AppConfig::settings.rewarded_ads_enabled) && adLock) {
    kiln::Destroy(adLock.get());
    adLock.reset();
    set_enabled(false);
    if (PlayObj* p = playObj.get()) p->lockedWithAd = false;
  }
}

void ToolLock::Start() {
  state = ENABLED;
  getCoinsPopup.reset(dynamic_cast<kiln::Component*>(CoinsPopup::Find()));
}

namespace {

// Shows a number on the badge's named child (a text mesh or a UI text); the renderer's order
// is raised when asked.
void SetBadgeText(kiln::GameObject* badge, const char* child, int value, int sortingOrder = -1) {
  kiln::Transform* t = badge->transform()->Find(child);
  if (!t) return;
  if (auto* mesh = t->GetComponent<kiln::TextMesh>()) {
    mesh->text = std::to_string(value);
  } else if (auto* ui = t->GetComponent<kiln::Text>()) {
    ui->text = std::to_string(value);
  }
  // The default of -1 leaves the renderer's order as the prefab has it.
  if (sortingOrder >= 0)
    if (auto* r = t->GetComponent<kiln::Renderer>()) r->sortingOrder = sortingOrder;
}

// Returns null for a missing prefab, which callers take as having no badge. The zeroed position
// puts the badge on the holder's origin, where the item sits too.
kiln::GameObject* CopyBadge(kiln::GameObject* prefab, kiln::Transform* holder, const char* name) {
  if (!prefab) return nullptr;
  kiln::GameObject* badge = kiln::Instantiate(prefab, holder);
  badge->name = name;
  badge->transform()->set_localPosition({0, 0, 0});
  badge->transform()->set_localEulerAngles({0, 0, 0});
  return badge;
}

}  // namespace

void ToolLock::InitItemLock(PlayObj* item) {
  playObj.reset(item);
  if (!item) return;
  kiln::GameObject* holder = kiln::GameObject::Create(item->gameObject()->name);
  // The holder must take the item's world position before the item moves under it. SetParent with
  // false keeps local values, so the local position is then zeroed: an item at local x 2 under a
  // parent at x 1 puts the holder at 3, and would land at 5 without the zeroing.
  holder->transform()->set_position(item->transform()->position());
  item->transform()->SetParent(holder->transform(), false);
  item->transform()->set_localPosition({0, 0, 0});
  std::shared_ptr<LocksPrefabs> prefabs = LocksPrefabs::Load();
  if (!prefabs) return;
  if (item->lockedWithCoins <= 0) {
    kiln::GameObject* badge = nullptr;
    LevelProgress* level = LevelProgress::instance();
    if (item->lockedWithAd) {
      badge = CopyBadge(prefabs->AdLock(), holder->transform(), "ad_lock");
      adLock.reset(badge);
    } else if (level && level->CurrentLevel() < item->lockedWithLevel) {
      badge = CopyBadge(prefabs->LevelLock(), holder->transform(), "level_lock");
      if (badge) SetBadgeText(badge, "level_text", item->lockedWithLevel);
      levelLock.reset(badge);
    }
    if (badge) badge->transform()->set_localScale({0.55f, 0.55f, 1});
    return;
  }
  bool consumable = item->lockIsConsumable;
  kiln::GameObject* badge =
      CopyBadge(consumable ? prefabs->ConsumableCoinsLock() : prefabs->CoinsLock(), holder->transform(), "coinsLock");
  if (!badge) return;
  badge->transform()->set_localScale(consumable ? kiln::Vector3{1, 1, 1} : kiln::Vector3{0.385f, 0.385f, 0.7f});
  SetBadgeText(badge, consumable ? "price_text" : "priceText", item->lockedWithCoins, 3);
  coinLock.reset(badge);
}

// Tells whether a lock is configured, not whether it still holds: an item that needs level 5
// answers true here at level 8, while IsLocked answers false if it has no other lock.
bool ToolLock::LockActive() const {
  PlayObj* p = playObj.get();
  return p && (p->lockedWithAd || p->lockedWithCoins > 0 || p->lockedWithLevel > 0);
}

bool ToolLock::IsLocked() const {
  PlayObj* p = playObj.get();
  if (!p) return false;
  if (p->lockedWithAd || p->lockedWithCoins > 0) return true;
  LevelProgress* level = LevelProgress::instance();
  return p->lockedWithLevel > 0 && level && level->CurrentLevel() < p->lockedWithLevel;
}

bool ToolLock::IsEnaughCoins() const {
  CoinWallet* w = CoinWallet::instance();
  return w && playObj && w->IsEnaughCoins(playObj->lockedWithCoins);
}

// True means the request was dealt with, not that the item is open: with 40 coins and a price of
// 100 it returns true after showing the popup. False means that no lock stands in the way or that
// an ad is already showing.
bool ToolLock::TryRemoveLock() {
  PlayObj* p = playObj.get();
  if (!p) return false;
  if (p->lockedWithAd) {
    if (state == SHOWING_AD) return false;
    state = SHOW_AD;
    return true;
  }
  if (p->lockedWithCoins <= 0) {
    if (p->lockedWithLevel <= 0) return false;
    LevelProgress* level = LevelProgress::instance();
    if (level && level->CurrentLevel() >= p->lockedWithLevel) {
      if (levelLock) levelLock->SetActive(false);
      return false;
    }
    return true;  // still locked
  }
  ScriptableDefaultSounds* sounds = AudioPlayer::defaultSounds();
  if (IsEnaughCoins()) {
    // The price has to be read before OpenLock sets it to zero; in the opposite order nothing
    // would be taken.
    if (CoinWallet* w = CoinWallet::instance()) w->AddCoins(-p->lockedWithCoins, transform()->position());
    if (sounds) {
      auto* src = gameObject()->AddComponent<kiln::AudioSource>();
      src->PlayOneShot(sounds->vellumBuy, 1);
    }
    purchaseMade = true;
    OpenLock(true);
    return true;
  }
  if (coinLock)
    if (auto* a = coinLock->GetComponent<kiln::Animator>()) a->Play("buyWithCoins_not_enaugh_coins");
  if (sounds) AudioPlayer::PlayAudioClip(sounds->vellumWrong, nullptr, 1, false, false);
  if (CoinsPopup* popup = dynamic_cast<CoinsPopup*>(getCoinsPopup.get())) popup->Show();
  state = POPUP_GET_MONEY;
  return true;
}

void ToolLock::RemoveLock(bool animate) {
  PlayObj* p = playObj.get();
  if (coinLock) {
    auto* a = coinLock->GetComponent<kiln::Animator>();
    // Only a consumable's coin badge plays the buying animation; other coin badges are hidden at
    // once, even when animate is true.
    if (animate && a && p && p->lockIsConsumable) a->Play("buyWithCoins_buy");
    else coinLock->SetActive(false);
    if (p) p->lockedWithCoins = 0;
  }
  if (adLock) {
    auto* a = adLock->GetComponent<kiln::Animator>();
    if (animate && a) a->Play("watchAd_btn_completed");
    else adLock->SetActive(false);
    if (p) p->lockedWithAd = false;
  }
}

void ToolLock::OpenLock(bool animate) {
  RemoveLock(animate);
  if (PlayObj* p = playObj.get()) {
    p->lockedWithCoins = 0;
    p->lockedWithAd = false;
  }
}

void ToolLock::UpdatePosition() {
  PlayObj* p = playObj.get();
  if (!p) return;
  kiln::GameObject* badge = adLock ? adLock.get() : coinLock.get();
  // Both positions are local, so the badge follows the item correctly when they share a parent, as
  // they do under the holder made by InitItemLock.
  if (badge) badge->transform()->set_localPosition(p->transform()->localPosition() + lockOffset);
}

void ToolLock::Update() {
  switch (state) {
    case POPUP_GET_MONEY: {
      CoinsPopup* popup = dynamic_cast<CoinsPopup*>(getCoinsPopup.get());
      // A missing popup counts as closed, so the state cannot stay stuck here.
      if (!popup || !popup->IsShown()) state = ENABLED;
      break;
    }
    case SHOW_AD:
      // Free only when the developer setting "desktop editor" is on; never guessed from the platform.
      if (kiln::DeveloperSettings::desktopEditor()) {
        state = REMOVE_LOCK;
      } else if (AdServices::CanShowAd(AdLocation::KEYWORD_TOOL_UNLOCK, true) &&
                 AdServices::ShowAd(AdLocation::KEYWORD_TOOL_UNLOCK, nullptr)) {
        state = SHOWING_AD;
      } else {
        NoVideoWarning::Raise();
        state = ENABLED;
      }
      break;
    case SHOWING_AD:
      if (AdServices::state == AdServices::STATE_SHOWING_AD) break;
      if (AdServices::ad_completed) {
        // The completion flag is shared by the ad service, so it is used up here; left set, it
        // could be taken for the result of a later ad.
        AdServices::ad_completed = false;
        state = REMOVE_LOCK;
      } else {
        state = ENABLED;
      }
      break;
    case REMOVE_LOCK:
      OpenLock(true);
      state = ENABLED;
      purchaseMade = true;
      break;
    default: break;
  }
}

}  // namespace Vellum

KILN_REGISTER(Vellum::ToolLock)
