/*
 * Drives a rewarded ad by polling. A click goes through ShowVideo to ShowAd, which enters
 * STAT_SHOWING_AD only if the ad service accepted the request; Update then watches the service
 * until it has left its showing state. Both ways out, with or without the reward, resume the music
 * and return to STAT_ENABLED.
 */
#include "progression/template39.h"

#include "ads/ad_services.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/debug.h"
#include "progression/coin_system.h"
#include "progression/scene_lookup.h"
#include "scene/audio_player.h"
#include "scene/coins_popup.h"
#include "scene/game_manager.h"

namespace Quorvik {

void Template39::Start() {
  Template::Start();
  if (Vellum::PlayObj* b = FindPlayObj("btn_play")) {
    btnPlay.reset(b);
    b->gameObject()->AddComponent<kiln::CircleCollider2D>();
    kiln::Ref<Template39> self(this);
    b->onClick.Set([self] {
      if (Template39* t = self.get()) t->TryShowVideo();
    });
  }
}

void Template39::PauseSoundtracks(bool pause) {
  Vellum::GameManager* gm = Vellum::GameManager::instance();
  if (!gm || !gm->soundtracks) return;
  for (const kiln::Ref<kiln::AudioSource>& ref : *gm->soundtracks)
    if (kiln::AudioSource* s = ref.get()) pause ? s->Pause() : s->UnPause();
}

void Template39::ShowVideo() {
  if (!ShowAd()) {
    kiln::Debug::Log("Can't Display Rewarded Video Ad");
    return;
  }
  // Paused only after ShowAd succeeded: the music is resumed from Update, which acts only in
  // STAT_SHOWING_AD.
  PauseSoundtracks(true);
}

bool Template39::ShowAd() {
  if (AdServices::ShowAd(AdLocation::KEYWORD_MOVIE_THEATER, nullptr)) {
    state = STAT_SHOWING_AD;
    return true;
  }
  Vellum::NoVideoWarning::Raise();
  state = STAT_ENABLED;
  return false;
}

void Template39::Update() {
  Template::Update();
  if (state != STAT_SHOWING_AD || AdServices::state == AdServices::STATE_SHOWING_AD) return;
  if (AdServices::ad_completed) {
    GiveReward();
  } else {
    // The music paused for the ad plays on after an ad that was closed early too.
    PauseSoundtracks(false);
    state = STAT_ENABLED;
  }
}

void Template39::GiveReward() {
  // Without a CoinSystem no coins are paid, but the music and the state are still restored.
  if (CoinSystem* coins = CoinSystem::instance()) {
    coins->AddCoins(rewardSize, kiln::Vector3::zero());
    if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds())
      if (kiln::AudioSource* a = coins->audioSource.get()) a->PlayOneShot(s->vellumCheering, 1);
  }
  PauseSoundtracks(false);
  PlayTemplateEffect(Vellum::PlayObj::CLICK);
  state = STAT_ENABLED;
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template39)
