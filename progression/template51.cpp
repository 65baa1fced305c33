/*
 * Picks the rewards for the levels the player has just gained and reveals them one after another.
 * Start builds a hidden group around each reward, filters the list by the old and the new level
 * and may add a coin reward. The reveal waits for the bar's opening animation to end, which the
 * skeleton listener passes on to GiveReward. SpawnReward then lays out the groups and starts a
 * BounceIn for each, while Update shows the level number once the bar's star appears.
 */
#include "progression/template51.h"

#include <algorithm>

#include "ads/ad_services.h"
#include "core/app_config.h"
#include "engine/anim/skeleton.h"
#include "engine/core/world.h"
#include "engine/audio/audio_source.h"
#include "progression/level_up_system.h"
#include "progression/scene_lookup.h"
#include "scene/audio_player.h"
#include "scene/game_manager.h"

namespace Quorvik {

void Template51::Awake() { Template::Awake(); }

// The scene's objects all exist only once every object has woken, so the rewards and the bar
// are set up as the first step of the start.
void Template51::SetUpRewards() {
  if (RewardsList* list = kiln::FindObjectOfType<RewardsList>()) {
    rewards = list->rewards;
    // Highest level first, so that the later cuts to six and five drop the lowest levels. Dead
    // references count as level 0 and go last.
    std::stable_sort(rewards.begin(), rewards.end(), [](const kiln::Ref<RewardItem>& a, const kiln::Ref<RewardItem>& b) {
      return (a ? a->level : 0) > (b ? b->level : 0);
    });
    for (const kiln::Ref<RewardItem>& ref : rewards) {
      RewardItem* r = ref.get();
      if (!r) continue;
      // A missing prefab is replaced by an empty named object, so the parenting that follows needs
      // no checks.
      auto copy = [](const kiln::Ref<kiln::GameObject>& prefab, const char* name) {
        kiln::GameObject* go = prefab ? kiln::Instantiate(prefab.get()) : kiln::GameObject::Create(name);
        go->SetActive(true);
        return go;
      };
      kiln::GameObject* rays = copy(list->whiteRaysPrefab, "rays");
      kiln::GameObject* unlock = copy(list->unlockItemAnimationPrefab, "unlock");
      kiln::GameObject* sparkle = copy(list->starsSparkleAnimationPrefab, "sparkle");
      // The rays object becomes the parent of the reward, the sparkle and the unlock effect;
      // SpawnReward reaches it as the reward's parent and reveals them together by activating it.
      r->transform()->SetParent(rays->transform(), false);
      rays->SetActive(false);
      rays->name = r->gameObject()->name;
      r->CalculateSize();
      if (!rewardsLinkToScene) r->sceneLink.clear();
      sparkle->transform()->SetParent(rays->transform(), false);
      unlock->transform()->SetParent(rays->transform(), false);
    }
  }
  kiln::GameObject* bar = kiln::GameObject::Find(BAR_OBJECT);
  if (!bar) return;
  if (kiln::GameObject* level = kiln::GameObject::Find("level_number"))
    if (auto* text = level->GetComponent<kiln::TextMesh>()) {
      levelNumberText.reset(text);
      level->SetActive(false);
    }
  auto* anim = bar->GetComponent<kiln::SkeletonAnimation>();
  if (!anim) return;
  bar_.reset(anim);
  anim->Initialize(false);
  if (!anim->valid()) return;
  if (anim->skeleton()->FindSlot(STAR_SLOT)) starSlot = STAR_SLOT;
  // The looping idle is queued behind the opening animation; when it takes over, the End notice
  // awaited by the listener is raised.
  anim->AddAnimation(0, "idle", true, 0);
  kiln::Ref<Template51> self(this);
  anim->state()->AddListener([self](kiln::AnimationState::Notice n, kiln::TrackEntry&, const kiln::SkeletonEvent*) {
    Template51* t = self.get();
    // The bar's opening animation gave way: the rewards appear, once per visit.
    if (t && n == kiln::AnimationState::Notice::End) t->GiveReward();
  });
}

void Template51::Start() {
  SetUpRewards();
  Template::Start();
  EnableCoinsBar(false);
  EnableLevelUpBar(false);
  if (LevelUpSystem* level = LevelUpSystem::instance()) {
    // CalculateLevel can change currentLevel, so the old value has to be read first.
    int old = level->currentLevel;
    level->CalculateLevel();
    FilterRewards(old, level->currentLevel);
  }
  AddVideoAdReward();
  if (Vellum::PlayObj* next = FindPlayObj("btn_next_custom")) {
    kiln::Ref<Template51> self(this);
    next->onClick.AddListener([self] {
      if (Template51* t = self.get()) t->OnButtonNext();
    });
    next->gameObject()->AddComponent<kiln::CircleCollider2D>();
  }
  PlaySound(fillUpSound);
}

void Template51::FilterRewards(int startLevel, int newLevel) {
  std::vector<kiln::Ref<RewardItem>> kept;
  // The old level is excluded and the new one included: going from 4 to 6 keeps the rewards of
  // levels 6 and 5.
  for (const kiln::Ref<RewardItem>& r : rewards)
    if (r && startLevel < r->level && r->level <= newLevel) kept.push_back(r);
  // SpawnReward lays out two rows of three at most.
  if (kept.size() > 6) kept.resize(6);
  rewards = kept;
}

void Template51::AddVideoAdReward() {
  bool adsOn = showVideoAd && AdServices::state != AdServices::STATE_DISABLED;
  // Frees one of the six places for the coin reward.
  if (adsOn && rewards.size() > 5) rewards.resize(5);
  kiln::GameObject* coins = kiln::GameObject::Find("coins_rewards");
  if (!coins) return;
  if (adsOn && AppConfig::has_data && AppConfig::settings.rewarded_ads_enabled)
    if (RewardItem* item = coins->GetComponent<RewardItem>()) {
      item->coinsRewardValue = coinsRewardValue;
      rewards.emplace_back(item);
    }
  // Hidden like the other groups; SpawnReward activates this parent again if the coin reward was
  // listed.
  if (kiln::Transform* parent = coins->transform()->parent()) parent->gameObject()->SetActive(false);
}

void Template51::PlaySound(Vellum::ZelkSound& audio) {
  // Each sound gets a source of its own, so starting one does not cut off another.
  kiln::AudioSource* s = gameObject()->AddComponent<kiln::AudioSource>();
  if (audio.audioClip) Vellum::AudioPlayer::PlayAudioClip(audio.audioClip, s, audio.audioVoulme, audio.soundEndCheck, false);
}

void Template51::GiveReward() {
  // The listener can report End more than once, and a second run would lay out and scale the
  // groups again.
  if (spawnStarted_) return;
  spawnStarted_ = true;
  StartCoroutine(SpawnReward());
}

kiln::Routine Template51::SpawnReward() {
  float scale = 0.8f;
  int rowStart = 0;
  int count = static_cast<int>(rewards.size());
  int inRow = count;
  kiln::Vector3 pos{0, -0.15f, -1};
  if (count <= 3) pos.y = -1.12f;
  else scale = 0.56f;
  int shown = 0;
  // The coroutine sleeps between rewards, so it walks a copy that a change to the member cannot
  // disturb.
  std::vector<kiln::Ref<RewardItem>> list = rewards;
  for (int i = 0; i < count; ++i) {
    RewardItem* r = list[i].get();
    if (!r) continue;
    if (shown == 3) {
      rowStart = i;
      inRow = count - i;
      pos.y = -(rewardSize * scale) - 0.15f;
    }
    float a = rewardSize * scale;
    float x = 0;
    // Five rewards give a first row at -a, 0 and a and a second row at -a/2 and a/2; a lone fourth
    // reward sits at 0.
    if (inRow > 2) x = a * static_cast<float>(i - rowStart) - a;
    else if (inRow == 2) x = -a / 2 + a * static_cast<float>(i - rowStart);
    kiln::Transform* rays = r->transform()->parent();
    if (rays) {
      rays->set_position({x, pos.y, -1});
      rays->set_localScale(rays->localScale() * scale);
      rays->gameObject()->SetActive(true);
    }
    r->transform()->set_localPosition({0, 0, -0.01f});
    ++shown;
    ++revealed_;
    if (rays) StartCoroutine(BounceIn(kiln::Ref<kiln::Transform>(rays), 0.05f));
    // Three rewards mean two unlock sounds, each followed by a wait, and then rewardSound with the
    // last one.
    if (shown != 6 && shown != count) {
      if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds())
        Vellum::AudioPlayer::PlayAudioClip(s->vellumUnlock, r->gameObject()->AddComponent<kiln::AudioSource>(), 1, false, false);
      co_await kiln::WaitForSeconds(0.8f);
    } else {
      PlaySound(rewardSound);
      co_return;
    }
  }
}

kiln::Routine Template51::BounceIn(kiln::Ref<kiln::Transform> target, float amount) {
  // The three phases add up to zero, so the scale ends where it began, apart from rounding. With
  // amount 0.05 the seven steps of the first phase add about 0.092, the second goes as far below
  // the start and the third returns.
  for (float phase : {amount, -2 * amount, amount}) {
    for (float t = 0; t < 0.7f; t += 0.1f) {
      // The object may be destroyed during a wait, so it is checked at each step.
      if (!target) co_return;
      float d = phase * (3 * t * t - 2 * t * t * t);
      target->set_localScale(target->localScale() + kiln::Vector3{d, d, d});
      co_await kiln::WaitForSeconds(0.01f);
    }
  }
}

void Template51::Update() {
  Template::Update();
  kiln::TextMesh* text = levelNumberText.get();
  kiln::SkeletonAnimation* bar = bar_.get();
  // The inactive text doubles as a once-only flag: activating it keeps the number and its sound
  // from coming again.
  if (text && !text->gameObject()->activeSelf() && bar && bar->valid() && !starSlot.empty() &&
      !bar->skeleton()->GetAttachment(starSlot).empty()) {
    if (LevelUpSystem* level = LevelUpSystem::instance()) text->text = std::to_string(level->currentLevel);
    text->gameObject()->SetActive(true);
    PlaySound(levelUpSound);
  }
}

void Template51::OnButtonNext() {
  LevelUpSystem* level = LevelUpSystem::instance();
  if (!level || level->openedFromSceneID.empty()) {
    Vellum::GameManager::LoadLastMapScene();
    return;
  }
  std::string scene = level->openedFromSceneID;
  // Cleared once copied, so that a later visit without a new origin returns to the last map scene.
  level->openedFromSceneID.clear();
  Vellum::GameManager::LoadScene(scene);
}

void Template51::OnHomeButtonClick() { OnButtonNext(); }

}  // namespace Quorvik

KILN_REGISTER(Quorvik::Template51)
