/*
 * Works out which card of the streak is due today, makes it clickable and pays it once. CheckSkip
 * must run before Start: it loads the saved streak into daysInRow and nextDay and moves it one
 * step in memory, and Start and CheckIfRewardsIsCollected build the cards from that result. A
 * click on the card or on btn_collect goes through OnCollectReward to CollectMoney, which adds the
 * coins and writes the stepped streak back. Update then waits for the sounds and animations before
 * it lets the scene time out.
 */
#include "progression/template32.h"

#include <cstdlib>

#include "core/saved_data.h"
#include "effects/animation_kinds.h"
#include "effects/animation_settings.h"
#include "effects/scripted_animation_controller.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/debug.h"
#include "engine/platform/utc_date.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/time.h"
#include "progression/scene_lookup.h"
#include "scene/audio_player.h"
#include "scene/coin_wallet.h"
#include "scene/game_manager.h"

namespace Quorvik {

namespace SA = Quorvik::ScriptedAnimations;

// With days 3 and next 100 saved, a visit on day 100 gives 4 and 101, one on day 102 gives 1 and
// 103, and one on day 99 returns false and leaves both values alone. At 7 the count stays at 7
// while next still moves on.
bool Template32::NextStreak(int today, int& days, int& next) {
  if (next == 0 || next < today) {  // never collected, or at least one day missed
    days = 1;
    next = today + 1;
  } else if (next == today) {  // the day after the last collection
    if (days < 7) ++days;
    next = today + 1;
  } else {
    return false;  // collected today already
  }
  return true;
}

void Template32::Awake() {
  Template::Awake();
  for (kiln::SpriteRenderer* sr : kiln::FindObjectsOfType<kiln::SpriteRenderer>())
    if (sr->gameObject()->name == "gameplay_obj") sr->gameObject()->SetActive(false);
}

void Template32::CheckSkip() {
  int today = static_cast<int>(kiln::UtcDate::DayNumber(kiln::Time::Now()));
  // Without a saved key both members stay 0, which NextStreak takes as a first visit.
  if (SavedData::HasKey(KEY_DAYS_IN_A_ROW)) {
    daysInRow = SavedData::GetInt(KEY_DAYS_IN_A_ROW, 0);
    nextDay = SavedData::GetInt(KEY_NEXT_DAY, 0);
  }
  if (NextStreak(today, daysInRow, nextDay)) return;
  // Start returns at once on STAT_SKIP, so the markers of the earlier days have to be set here.
  CheckIfRewardsIsCollected();
  if (Vellum::GameManager* gm = Vellum::GameManager::instance()) gm->ForceOverlayAlpha(1);
  SetObjectsActive(false);
  state = STAT_SKIP;
}

void Template32::Start() {
  if (state == STAT_SKIP) return;
  Template::Start();
  if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds()) collectSound = s->vellumCheering;
  kiln::Ref<Template32> self(this);
  if (Vellum::PlayObj* b = FindPlayObj("btn_collect")) {
    btnCollect.reset(b);
    b->gameObject()->AddComponent<kiln::BoxCollider2D>();
    b->onClick.Set([self] {
      if (Template32* t = self.get()) t->OnCollectReward();
    });
  }
  if (Vellum::PlayObj* h = FindPlayObj("btn_home")) {
    btnHome.reset(h);
    h->gameObject()->SetActive(false);
  }
  CheckIfRewardsIsCollected();
}

void Template32::CheckIfRewardsIsCollected() {
  kiln::Ref<Template32> self(this);
  for (int i = 1; i <= 7; ++i) {
    std::string card = "rw" + std::to_string(i);
    // With daysInRow 3, rw1 and rw2 show their marker, rw3 becomes clickable and rw4 to rw7 stay
    // unmarked. A card without a "collected" child is passed over entirely, even today's.
    kiln::GameObject* marker = kiln::GameObject::Find(card + "/collected");
    if (!marker) continue;
    if (i < daysInRow) {
      marker->SetActive(true);
      continue;
    }
    marker->SetActive(false);
    if (i != daysInRow) continue;
    Vellum::PlayObj* p = FindPlayObj(card);
    if (!p) continue;
    rewardCard.reset(p);
    AddIdleAnimation(p);
    p->m_position.z -= 0.02f;
    EnsureCollider<kiln::BoxCollider2D>(p->gameObject());
    p->onClick.Set([self] {
      if (Template32* t = self.get()) t->OnCollectReward();
    });
    if (!p->clickSound.audioClip)
      if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds()) {
        p->clickSound.audioClip = s->vellumClick;
        p->clickSound.audioVoulme = 1;
      }
  }
}

void Template32::AddIdleAnimation(Vellum::PlayObj* playObj) {
  if (!playObj || playObj->hasAnimator()) return;
  auto* controller = playObj->gameObject()->AddComponent<SA::ScriptedAnimationController>();
  auto settings = std::make_shared<SA::AnimationSettings>();
  settings->set_keyword("_pulsate");
  settings->set_preset("idle_ani");
  settings->set_speed(0.2f);
  settings->set_amount(3);
  settings->set_repeat(0);
  settings->set_timeout(0);
  settings->set_bounce(true);
  settings->set_scale({0.1f, 0.1f});
  settings->slot = Vellum::PlayObj::IDLE;
  if (auto animation = SA::AnimationKinds::Create(settings)) controller->SetAnimation(Vellum::PlayObj::IDLE, animation);
  playObj->TriggerEvent(Vellum::PlayObj::IDLE);
}

void Template32::OnCollectReward() {
  // The button and the card both lead here; the flag, set in CollectMoney, keeps a second click
  // from paying again.
  if (state != STAT_ENABLED || dailyBonusCollected) return;
  CollectMoney();
  PlayTemplateEffect(Vellum::PlayObj::CLICK);
}

void Template32::CollectMoney() {
  Vellum::CoinWallet* wallet = Vellum::CoinWallet::instance();
  kiln::GameObject* text = kiln::GameObject::Find("rw" + std::to_string(daysInRow) + "/reward_text");
  Vellum::PlayObj* card = rewardCard.get();
  if (wallet && text && card) {
    kiln::TextMesh* mesh = text->GetComponent<kiln::TextMesh>();
    const std::string amount = mesh ? mesh->text : std::string();
    char* end = nullptr;
    long coins = std::strtol(amount.c_str(), &end, 10);
    // strtol stops at the first character it cannot read, so "50" leaves end at the terminator
    // while "50 x" does not. An empty text would pass that test too and is caught on its own.
    if (amount.empty() || *end != '\0')
      kiln::Debug::LogWarning("Template32.CollectMoney: card text \"" + amount + "\" is not a whole number; no coins");
    else
      wallet->AddCoins(static_cast<int>(coins), card->transform()->position());
  }
  if (collectSound) {
    kiln::AudioSource* s = gameObject()->AddComponent<kiln::AudioSource>();
    audioSource.reset(s);
    Vellum::AudioPlayer::PlayAudioClip(collectSound, s, 1, true, false);
  }
  dailyBonusCollected = true;
  // NextStreak has already stepped both values in CheckSkip, so they are stored as they are.
  SavedData::SetInt(KEY_NEXT_DAY, nextDay);
  SavedData::SetInt(KEY_DAYS_IN_A_ROW, daysInRow);
  if (Vellum::PlayObj* b = btnCollect.get())
    if (auto* box = b->GetComponent<kiln::BoxCollider2D>()) box->set_enabled(false);
}

void Template32::Update() {
  Template::Update();
  if (state == STAT_ENABLED && dailyBonusCollected && SoundsAndAnimationsEndedIn()) state = STAT_TIMEOUT;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template32)
