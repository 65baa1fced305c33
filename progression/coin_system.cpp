/*
 * Keeps one coin count for the process and plays the reward show around it. AddCoins changes the
 * count and, with coins enabled, saves it and sends a coin flying to the bar; the coin's arrival
 * refreshes the number and starts the text and pulse routines side by side. During a flight the
 * count in memory therefore runs ahead of the number on screen. Paying skips the show and updates
 * number and storage directly. The routines hold the coin through a Ref and test it again after
 * each frame, since it may be destroyed meanwhile.
 */
#include "progression/coin_system.h"

#include <string>

#include "core/saved_data.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/platform/screen.h"
#include "ads/ad_services.h"
#include "progression/scroll_view_item.h"
#include "progression/popup_get_coins.h"
#include "scene/audio_player.h"
#include "scene/game_manager.h"
#include "scene/play_obj.h"
#include "scene/template.h"

namespace Quorvik {

namespace {
// Without a GameManager coins count as switched off.
bool CoinsEnabled() {
  Vellum::GameManager* gm = Vellum::GameManager::instance();
  return gm && gm->coinsEnabled;
}
}  // namespace

void CoinSystem::Awake() {
  // A second wallet destroys its whole object and returns before registering, so the first one
  // stays in place.
  if (Vellum::CoinWallet::instance() && Vellum::CoinWallet::component() != this) {
    kiln::DestroyImmediate(gameObject());
    return;
  }
  Vellum::CoinWallet::SetInstance(this);
}

void CoinSystem::OnDestroy() {
  // Only the registered wallet clears the pointer; a rejected duplicate going away must not
  // unregister the first.
  if (Vellum::CoinWallet::component() == this) Vellum::CoinWallet::SetInstance(nullptr);
}

void CoinSystem::Start() {
  if (kiln::TextMesh* t = addedCoinsText.get()) t->color = {1, 1, 1, 0};
  // The saved count replaces whatever was set before Start; a missing key gives 0.
  currentCoins = SavedData::GetInt(KEY_COINS, 0);
  ShowCount();
  audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
  if (!GetComponent<kiln::Collider2D>()) gameObject()->AddComponent<kiln::BoxCollider2D>();
  spriteRenderer.reset(GetComponent<kiln::SpriteRenderer>());
}

void CoinSystem::ShowCount() {
  if (kiln::TextMesh* t = currentCoinsText.get()) t->text = std::to_string(currentCoins);
}

void CoinSystem::Save() { SavedData::SetInt(KEY_COINS, currentCoins); }

kiln::Vector3 CoinSystem::Target() const {
  kiln::Transform* t = coinPos.get();
  return t ? t->position() : transform()->position();
}

bool CoinSystem::TryPayingCoins(int value) {
  // A refused payment changes nothing. With 50 coins a price of 50 passes and leaves 0, while 51
  // is refused.
  if (currentCoins < value) return false;
  currentCoins -= value;
  ShowCount();
  Save();
  return true;
}

void CoinSystem::AddCoins(int value, kiln::Vector3 beginPos) {
  if (value == 0) return;
  // Negative amounts lower the count below but leave the earned total alone.
  if (value > 0) totalEarnedCoinsInBranch += static_cast<float>(value);
  currentCoins += value;
  kiln::Vector3 target = Target();
  // A zero beginPos means "no origin": the coin starts on the bar, and GatherCoin ends its flight
  // at the first distance check.
  kiln::Vector3 start = beginPos == kiln::Vector3::zero() ? target : beginPos;
  if (kiln::TextMesh* t = addedCoinsText.get()) t->text = std::to_string(value);
  if (!CoinsEnabled()) return;  // the wallet is switched off: the count changes in memory only
  // Saved at once, so that a kill before the pulse ends loses nothing.
  Save();
  kiln::GameObject* coin = coinPrefab ? kiln::Instantiate(coinPrefab.get(), transform())
                                      : kiln::GameObject::Create("coin");
  if (!coinPrefab) coin->transform()->SetParent(transform(), false);
  coin->SetActive(true);
  coin->transform()->set_position({start.x, start.y, start.z + target.z});
  coin->transform()->set_rotation(kiln::Quaternion::identity());
  StartCoroutine(GatherCoin(kiln::Ref<kiln::GameObject>(coin)));
}

kiln::Routine CoinSystem::GatherCoin(kiln::Ref<kiln::GameObject> coin) {
  while (coin) {
    kiln::Vector3 p = coin->transform()->position();
    // The target is read anew each frame, so the coin still arrives if the bar moves during the
    // flight.
    kiln::Vector3 target = Target();
    // Only x and y count here, because the coin's z may differ from the bar's.
    if (kiln::Vector2::Distance({target.x, target.y}, {p.x, p.y}) <= 0.1f) break;
    kiln::Vector3 r = kiln::Vector3::MoveTowards(p, target, coinMoveSpeed * kiln::Time::deltaTime());
    // The x step is stretched to 1.75 times its straight-line length, so 0.1 becomes 0.175 and the
    // path bends instead of running straight.
    coin->transform()->set_position({r.x + 0.75f * (r.x - p.x), r.y, r.z});
    co_await kiln::NextFrame{};
  }
  // A coin destroyed in flight ends the routine without a refresh of the number; the count was
  // already saved in AddCoins.
  if (!coin) co_return;
  ShowCount();
  StartCoroutine(ShowAddedCoins());
  StartCoroutine(CoinPulsate(coin));
}

kiln::Routine CoinSystem::CoinPulsate(kiln::Ref<kiln::GameObject> coin) {
  if (!coin) co_return;
  coin->transform()->set_position(Target());
  kiln::Vector3 scale{0.5f, 0.5f, 0.5f};
  bool growing = true;
  int lows = 0;
  while (coin && lows < 2) {
    float d = kiln::Time::deltaTime();
    // The scale changes by 1 per second between 0.5 and 0.625, about an eighth of a second each
    // way. The loop ends at the second return to 0.5, after roughly half a second.
    scale = scale + kiln::Vector3::one() * (growing ? d : -d);
    coin->transform()->set_localScale(scale);
    if (growing && scale.x >= 0.625f) growing = false;
    else if (!growing && scale.x <= 0.5f) {
      growing = true;
      ++lows;
    }
    co_await kiln::NextFrame{};
  }
  if (CoinsEnabled()) Save();
  if (coin) kiln::Destroy(coin.get());
}

kiln::Routine CoinSystem::ShowAddedCoins() {
  kiln::TextMesh* added = addedCoinsText.get();
  if (kiln::TextMesh* cur = currentCoinsText.get()) cur->color = {0, 0, 0, 0.5f};
  if (!added) co_return;
  kiln::Ref<kiln::TextMesh> text(added);
  added->transform()->set_localScale(kiln::Vector3::one());
  float scale = 1;
  kiln::Color color{0, 0.65f, 0, 0};
  // The sign is read back from the text AddCoins wrote: a leading minus selects red and skips the
  // sound.
  bool negative = !added->text.empty() && added->text[0] == '-';
  if (negative) {
    color = {0.65f, 0, 0, 0};
  } else if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds()) {
    if (kiln::AudioSource* a = audioSource.get()) a->PlayOneShot(s->vellumCompleted, 1);
  }
  bool appearing = true;
  // A red text fades in to 0.9 and out like a green one, so "-30" shows too.
  while (text && text->transform()->localScale().x < 2) {
    float d = kiln::Time::deltaTime();
    color.a += appearing ? 2 * d : -2 * d;
    if (appearing && color.a >= 0.9f) appearing = false;
    text->color = color;
    scale += d;
    text->transform()->set_localScale({scale, scale, scale});
    co_await kiln::NextFrame{};
  }
  if (kiln::TextMesh* cur = currentCoinsText.get()) cur->color = {0, 0, 0, 1};
  if (text) text->color = {0, 0, 0, 0};
}

void CoinSystem::ShowGetCoinsPopup() {
  if (Vellum::GameManager::CheckLock(Vellum::GameManager::AdLock, "", false)) return;
  if (Vellum::Template::ActiveTypeIs({"Template39", "Template32"})) return;
  if (AdServices::state == AdServices::STATE_DISABLED) return;
  PopupGetCoins* popup = dynamic_cast<PopupGetCoins*>(getCoinsPopup.get());
  // The popup is looked up by object name only while no usable reference is held; the result is
  // kept for later calls.
  if (!popup)
    if (kiln::GameObject* go = kiln::GameObject::Find(POPUP_OBJECT)) popup = go->GetComponent<PopupGetCoins>();
  if (!popup) return;
  getCoinsPopup.reset(popup);
  popup->Show();
  // Input to the scene behind the popup is blocked only once a popup was really shown; this method
  // does not turn it back on.
  for (Vellum::PlayObj* p : kiln::FindObjectsOfType<Vellum::PlayObj>()) p->inputAllowed = false;
  for (ScrollViewItem* e : kiln::FindObjectsOfType<ScrollViewItem>()) e->EnableTouches(false);
}

void CoinSystem::OnPointerDown(kiln::PointerEventData&) {
  // A bar whose sprite is missing or disabled ignores taps.
  if (kiln::SpriteRenderer* sr = spriteRenderer.get(); sr && sr->enabled()) ShowGetCoinsPopup();
}

kiln::Vector3 CoinSystem::CoinSystemPosition() {
  kiln::Camera* cam = kiln::Camera::main();
  float x = cam ? cam->ScreenToWorldPoint({static_cast<float>(kiln::Screen::width() / 2), 0, 0}).x : 0;
  return {x, 3.5f, -9.01f};
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::CoinSystem)
