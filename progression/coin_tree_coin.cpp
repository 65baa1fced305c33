/*
 * Derives a coin's growth from the clock on every frame instead of adding up frame times, so only
 * the last harvest time has to be stored. A tap on a grown coin restarts that time, saves it and
 * pays through the wallet. Update then waits for the CLICK animation to finish before it resets
 * the coin and lets it grow visibly again.
 */
#include "progression/coin_tree_coin.h"

#include <algorithm>

#include "core/saved_data.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/platform/utc_date.h"
#include "engine/render/camera.h"
#include "engine/routine/time.h"
#include "scene/coin_wallet.h"

namespace Quorvik {

// Coins showing the same sprite share one saved time. The sprite must also be the same at Start
// and at the tap, or the time is read from one key and written to another.
std::string CoinTreeCoin::key() const {
  auto* sr = GetComponent<kiln::SpriteRenderer>();
  std::string name = sr && sr->sprite ? sr->sprite->name : std::string();
  return KEY_PREFIX + name;
}

void CoinTreeCoin::EnableColliders(bool enable) {
  for (kiln::Collider2D* c : gameObject()->GetComponents<kiln::Collider2D>()) c->set_enabled(enable);
}

// Has to run before Start, which takes the fill's full width and the bar object from this sprite.
// The fill is expected as the bar's first child.
void CoinTreeCoin::SetProgressBar(kiln::GameObject* bar) {
  if (!bar || bar->transform()->children().empty()) return;
  progressbarSprite.reset(bar->transform()->children().front()->GetComponent<kiln::SpriteRenderer>());
}

double CoinTreeCoin::ElapsedMinutes() const {
  return std::chrono::duration<double, std::ratio<60>>(kiln::Time::Now() - timeToWaitFrom).count();
}

float CoinTreeCoin::Progress(double elapsedMinutes, float wait) {
  // 15 of 60 minutes give 0.25. A wait of 0 with time elapsed gives infinity, clamped to 1; a
  // clock set back gives a negative value, clamped to 0.
  float p = static_cast<float>(elapsedMinutes) / wait;
  if (!(p == p)) p = 1;  // 0 / 0: nothing to wait for
  return std::clamp(p, 0.0f, 1.0f);
}

void CoinTreeCoin::Start() {
  // Added before EnableColliders(false) below, so that the new collider is switched off too.
  gameObject()->AddComponent<kiln::PolygonCollider2D>();
  startingScale = transform()->localScale();
  if (kiln::SpriteRenderer* fill = progressbarSprite.get()) {
    startingSpriteSize = fill->transform()->localScale().x;
    if (kiln::Transform* parent = fill->transform()->parent()) progressBarObj.reset(parent->gameObject());
  }
  timeToWaitFrom = kiln::UtcDate::FromBinary(kiln::UtcDate::ParseBinary(SavedData::GetString(key(), "0")));
  playObj.reset(GetComponent<Vellum::PlayObj>());
  startingPosition = transform()->position();
  EnableColliders(false);
}

void CoinTreeCoin::Update() {
  float p = Progress(ElapsedMinutes(), waitToComplete);
  Vellum::PlayObj* obj = playObj.get();
  // The exact comparison works because Progress clamps to 1.
  if (p == 1) {
    completed = true;
    if (kiln::GameObject* bar = progressBarObj.get()) bar->SetActive(false);
    EnableColliders(true);
  }
  if (!completed) {
    if (obj) obj->m_scale = startingScale * p;
    if (kiln::SpriteRenderer* fill = progressbarSprite.get()) {
      kiln::Vector3 s = fill->transform()->localScale();
      fill->transform()->set_localScale({startingSpriteSize * p, s.y, s.z});
    }
  } else if (obj && obj->AnimationSlotCompletedPercentage(Vellum::PlayObj::CLICK) >= 100) {
    // The harvested coin has flown off: it grows again.
    completed = false;
    if (kiln::GameObject* bar = progressBarObj.get()) bar->SetActive(true);
  }
  // Runs after the branch above, which needs the CLICK percentage before the slot is stopped.
  if (obj && obj->AnimationSlotCompletedPercentage(Vellum::PlayObj::CLICK) >= 100) {
    obj->StopSlotAnimation(Vellum::PlayObj::CLICK);
    obj->m_position = startingPosition;
    EnableColliders(false);
  }
}

void CoinTreeCoin::OnPointerDown(kiln::PointerEventData&) {
  if (!(ElapsedMinutes() > waitToComplete)) return;
  transform()->set_localScale(kiln::Vector3::zero());
  if (Vellum::PlayObj* obj = playObj.get()) obj->m_scale = kiln::Vector3::zero();
  // Restarting the time first makes a quick second tap fail the check above while there is a wait,
  // so a harvest pays once.
  timeToWaitFrom = kiln::Time::Now();
  SavedData::SetString(key(), std::to_string(kiln::UtcDate::ToBinary(timeToWaitFrom)));
  if (Vellum::CoinWallet* w = Vellum::CoinWallet::instance()) w->AddCoins(coinsToAdd, transform()->position());
  if (clickSound)
    if (kiln::Camera* cam = kiln::Camera::main()) kiln::AudioSource::PlayClipAtPoint(clickSound, cam->transform()->position(), clickSoundVolume);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::CoinTreeCoin)
