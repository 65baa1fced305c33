/*
 * Runs the earnings scene as a state machine that Update advances frame by frame: wait for the
 * background, count up, wait for a click, watch the ad, count the doubled half, play the end
 * animation, load the next scene. Start prepares it by looking up the objects and splitting the
 * total into per-frame steps. OnDoubleCoinsClick starts the ad, and Update picks up its outcome.
 * CheckSkip has to come before Start, which does nothing once the state is STAT_SKIP.
 */
#include "progression/template54.h"

#include <cmath>
#include <sstream>

#include "ads/ad_services.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio_source.h"
#include "progression/coin_system.h"
#include "progression/scene_lookup.h"
#include "scene/audio_player.h"
#include "scene/coins_popup.h"
#include "scene/game_manager.h"

namespace Quorvik {

namespace {
kiln::SkeletonAnimation* SkeletonOf(const char* name) {
  kiln::GameObject* go = kiln::GameObject::Find(name);
  return go ? go->GetComponent<kiln::SkeletonAnimation>() : nullptr;
}
// The name check makes this callable on every frame: without it the animation would restart with
// each Update and never get past its beginning.
void SetSkeletal(kiln::SkeletonAnimation* s, const char* name, bool loop) {
  if (s && s->valid() && s->currentAnimationName() != name) s->SetAnimation(0, name, loop);
}
void QueueSkeletal(kiln::SkeletonAnimation* s, const char* name, bool loop) {
  if (s && s->valid()) s->AddAnimation(0, name, loop, 0);
}
}  // namespace

// 240 gives "240" and 12.5 gives "12.5". The bound keeps infinity, which equals its own floor,
// away from the integer cast, where the result would be undefined.
std::string Template54::AmountText(float amount) {
  if (amount == std::floor(amount) && std::fabs(amount) < 1e9f) return std::to_string(static_cast<long long>(amount));
  std::ostringstream out;
  out << amount;
  return out.str();
}

// STAT_SKIP makes Start return early and matches no case in Update, so none of this class's
// lookups, sounds or click handlers are set up.
void Template54::CheckSkip() {
  if (AdServices::state != AdServices::STATE_DISABLED) return;
  if (Vellum::GameManager* gm = Vellum::GameManager::instance()) gm->ForceOverlayAlpha(1);
  SetObjectsActive(false);
  state = STAT_SKIP;
}

kiln::Animator* Template54::bgAnimator() const {
  kiln::GameObject* bg = earningsBg.get();
  return bg ? bg->GetComponent<kiln::Animator>() : nullptr;
}

void Template54::ShowAmount(float amount) {
  if (kiln::TextMesh* t = earnedCoinsAmountText.get()) t->text = AmountText(amount);
}

void Template54::Start() {
  if (state == STAT_SKIP) return;
  Template::Start();
  btnNext.reset(FindPlayObj("btn_next"));
  btnDoubleCoins.reset(FindPlayObj("btn_double_coins"));
  if (Vellum::PlayObj* d = btnDoubleCoins.get()) d->gameObject()->SetActive(false);
  if (kiln::GameObject* text = kiln::GameObject::Find("earned_coins_amount"))
    if (auto* mesh = text->GetComponent<kiln::TextMesh>()) {
      earnedCoinsAmountText.reset(mesh);
      mesh->sortingOrder = 3;
      mesh->sortingLayerName = "UI";
    }
  skeletalCollectCoinsPicture.reset(SkeletonOf("collectCoinsPicture"));
  skeletalStarAward.reset(SkeletonOf("starAward"));
  if (Vellum::PlayObj* d = btnDoubleCoins.get()) skeletalBtn2xCoins.reset(d->GetComponent<kiln::SkeletonAnimation>());
  earningsBg.reset(kiln::GameObject::Find("earnings_bg"));

  totalCoinsEarned = CoinSystem::totalEarnedCoinsInBranch;
  currentCoinAmount = 0;
  // The steps count frames, not time. With 240 coins coinIncrement is 2, so the first count ends
  // on its 120th frame; doubledCoinsIncrement is about 2.017 and takes 240 to 480 in 119 frames.
  doubledCoinsIncrement = totalCoinsEarned / 119;
  coinIncrement = totalCoinsEarned / 120;
  if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds()) {
    // The earnings clips are the default interface sounds of the same moments.
    rewardAppearSound = s->vellumUnlock;
    earningsCoinsMonoSound = s->vellumBuy;
    earningsCountingScoreSound = s->vellumClick;
    earningsSparkleSound = s->vellumCheering;
  }
  PlaySound(rewardAppearSound);
  PlaySound(earningsCoinsMonoSound);
  auto next = [] { Vellum::GameManager::LoadNextScene(); };
  if (Vellum::PlayObj* h = btnHome.get()) h->onClick.Set(next);
  if (Vellum::PlayObj* n = btnNext.get()) n->onClick.Set(next);
  kiln::Ref<Template54> self(this);
  if (Vellum::PlayObj* d = btnDoubleCoins.get())
    d->onClick.Set([self] {
      if (Template54* t = self.get()) t->OnDoubleCoinsClick();
    });
}

// Each call adds its own AudioSource to the object, so clips started together, as in Start, do not
// share one. A null clip is ignored, which covers missing default sounds.
void Template54::PlaySound(const std::shared_ptr<kiln::AudioClip>& clip) {
  if (!clip) return;
  kiln::AudioSource* s = gameObject()->AddComponent<kiln::AudioSource>();
  s->PlayOneShot(clip, 1);
}

void Template54::Update() {
  Template::Update();
  float total = totalCoinsEarned;
  switch (state) {
    case STAT_ENABLED: {
      ShowAmount(currentCoinAmount);
      SetSkeletal(skeletalCollectCoinsPicture.get(), "start", false);
      SetSkeletal(skeletalStarAward.get(), "start", false);
      QueueSkeletal(skeletalCollectCoinsPicture.get(), "idle", true);
      kiln::Animator* a = bgAnimator();
      // Counting waits until the background's current animation has played through once; with no
      // animator it starts at once.
      if (!a || a->GetCurrentAnimatorStateInfo().normalizedTime >= 1) {
        state = STAT_COUNTING_COINS;
        PlaySound(earningsCountingScoreSound);
      }
      break;
    }
    case STAT_COUNTING_COINS: {
      currentCoinAmount += coinIncrement;
      // Rounding up keeps fractions off the display: with 50 coins the first step of about 0.42
      // already shows 1.
      float shown = std::ceil(currentCoinAmount);
      // With nothing earned the count stays at 0 (the next and home buttons still lead on).
      if (shown > total - coinIncrement && total > 0) {
        ShowAmount(total);
        if (!Vellum::GameManager::CheckLock(Vellum::GameManager::AdLock, "", false))
          if (Vellum::PlayObj* d = btnDoubleCoins.get()) d->gameObject()->SetActive(true);
        state = STAT_WAITING_INPUT;
        SetSkeletal(skeletalBtn2xCoins.get(), "start", false);
      } else {
        ShowAmount(shown);
      }
      break;
    }
    case STAT_WAITING_INPUT:
      QueueSkeletal(skeletalBtn2xCoins.get(), "idle", true);
      break;
    case STAT_SHOWING_VIDEO_AD:
      if (AdServices::state == AdServices::STATE_SHOWING_AD) break;
      // The flag is cleared as soon as it is used, so one finished ad pays once. An ad that ended
      // without setting it leads back to waiting, where the button can be clicked again.
      if (AdServices::ad_completed) {
        AdServices::ad_completed = false;
        if (Vellum::PlayObj* d = btnDoubleCoins.get()) d->gameObject()->SetActive(false);
        SetSkeletal(skeletalStarAward.get(), "idle", false);
        QueueSkeletal(skeletalStarAward.get(), "end", false);
        QueueSkeletal(skeletalBtn2xCoins.get(), "end", false);
        PlaySound(rewardAppearSound);
        PlaySound(earningsCoinsMonoSound);
        state = STAT_DOUBLING_COINS;
      } else {
        state = STAT_WAITING_INPUT;
      }
      break;
    case STAT_DOUBLING_COINS: {
      currentCoinAmount += doubledCoinsIncrement;
      float shown = std::ceil(currentCoinAmount);
      if (shown > 2 * total - coinIncrement) {
        if (kiln::Animator* a = bgAnimator()) a->Play("earnings_bg_end");
        ShowAmount(2 * total);
        // Only the second half is credited: at a total of 240 the text shows 480 and 240 are
        // added. The cast drops a fraction.
        if (CoinSystem* c = CoinSystem::instance()) c->AddCoins(static_cast<int>(total), transform()->position());
        PlaySound(earningsSparkleSound);
        state = STAT_END_ANIMATION;
      } else {
        ShowAmount(shown);
      }
      break;
    }
    case STAT_END_ANIMATION: {
      kiln::Animator* a = bgAnimator();
      // The state name is compared too, because right after Play the animator may still report the
      // earlier animation, whose normalizedTime has already reached 1. STAT_FINISHED then keeps
      // LoadNextScene from being called again on the next frame.
      if (!a || (a->currentStateName() == "earnings_bg_end" && a->GetCurrentAnimatorStateInfo().normalizedTime >= 1)) {
        Vellum::GameManager::LoadNextScene();
        state = STAT_FINISHED;
      }
      break;
    }
    default:
      break;
  }
}

void Template54::OnDoubleCoinsClick() {
  // Clicks outside the waiting state are dropped, so a second click cannot start another ad while
  // one is showing.
  if (state != STAT_WAITING_INPUT) return;
  if (!AdServices::CanShowAd(AdLocation::KEYWORD_DOUBLE_COINS, true)) {
    Vellum::NoVideoWarning::Raise();
    return;
  }
  if (AdServices::ShowAd(AdLocation::KEYWORD_DOUBLE_COINS, nullptr)) {
    state = STAT_SHOWING_VIDEO_AD;
  } else {
    Vellum::NoVideoWarning::Raise();
    state = STAT_ENABLED;
  }
}

void Template54::ShowAd() { AdServices::ShowAd(AdLocation::KEYWORD_REWARD_COINS, nullptr); }

void Template49::Start() {
  Template::Start();
  if (Vellum::PlayObj* next = FindPlayObj("btn_next")) {
    kiln::Ref<Template49> self(this);
    next->onClick.Set([self] {
      if (Template49* t = self.get()) t->OnNextButtonCLick();
    });
  }
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template54)
KILN_REGISTER(Quorvik::Template49)
