/*
 * Collects experience, turns it into levels and shows both as a bar, a number and a red dot. The
 * score for the next level is not saved: it is rebuilt from the base score by replaying one step
 * of the rule for each level reached, which is why Start applies the settings again after reading
 * the saved level. AddExp saves new experience at once, while the bar and the dot catch up when
 * the flying star lands in GatherExp. The dot then decides whether a tap in OnPointerDown does
 * anything.
 */
#include "progression/level_up_system.h"

#include "core/saved_data.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/platform/debug.h"
#include "engine/scene/scene_manager.h"
#include "scene/audio_player.h"
#include "scene/bars_container.h"
#include "scene/coin_wallet.h"
#include "scene/game_manager.h"

namespace Quorvik {

void LevelUpSystem::Awake() {
  // The first instance keeps the slot, and OnDestroy empties it only if this object holds it, so a
  // second bar cannot unregister the first.
  if (!Vellum::LevelProgress::instance()) Vellum::LevelProgress::SetInstance(this);
  maskPosition = transform()->position();
  if (kiln::GameObject* d = redDot.get()) d->SetActive(false);
  hasRewardScene = kiln::SceneManager::GetBuildIndexByName(REWARD_SCENE) >= 0;
  audioSource.reset(gameObject()->AddComponent<kiln::AudioSource>());
}

void LevelUpSystem::OnDestroy() {
  if (Vellum::LevelProgress::component() == this) Vellum::LevelProgress::SetInstance(nullptr);
}

void LevelUpSystem::Start() {
  experience = SavedData::GetInt(KEY_EXPERIENCE, 0);
  currentLevel = SavedData::GetInt(KEY_LEVEL, 0);
  ShowLevel();
  // The settings came before the saved level was known: rebuild the score for that level.
  if (settingsGiven_) SetSettingsValues(baseScore_, levelIncrementType, nextLevelScoreExponential, nextLevelScoreLinear);
}

void LevelUpSystem::ShowLevel() {
  if (kiln::TextMesh* t = levelText.get()) t->text = std::to_string(currentLevel);
}

// A score of 0 would divide by zero in the bar ratio and keep the loops in CalculateLevel running
// forever, since subtracting 0 never lowers the experience.
void LevelUpSystem::ClampScore() {
  if (levelUpScore >= 1) return;
  if (!badScoreLogged_) {
    kiln::Debug::LogWarning("LevelUpSystem: next-level score " + std::to_string(levelUpScore) +
                            " from the level settings is below 1; using 1");
    badScoreLogged_ = true;
  }
  levelUpScore = 1;
}

void LevelUpSystem::SetSettingsValues(int score, const std::string& type, float nextExpo, int nextLinear) {
  baseScore_ = score;
  settingsGiven_ = true;
  // The score must go back to the base value before CalculateScoreToNextLevel, which steps on from
  // whatever levelUpScore holds; without this reset a second call would add the steps twice.
  levelUpScore = score;
  levelIncrementType = type;
  nextLevelScoreExponential = nextExpo;
  nextLevelScoreLinear = nextLinear;
  CalculateScoreToNextLevel();
  SetProgressBarFillValue();
}

// Replays the rule once per level. Linear with base 100 and step 50 at level 3 gives 250. The
// exponential rule cuts to a whole number at each step: base 5 and factor 1.5 at level 2 gives 7,
// then 10, not 11.
void LevelUpSystem::CalculateScoreToNextLevel() {
  for (int i = 0; i < currentLevel; ++i) {
    if (levelIncrementType == TYPE_LEVEL_EXPONENTIAL)
      levelUpScore = static_cast<int>(nextLevelScoreExponential * static_cast<float>(levelUpScore));
    else if (levelIncrementType == TYPE_LEVEL_LINEAR)
      levelUpScore += nextLevelScoreLinear;
    else
      break;
  }
  ClampScore();
}

bool LevelUpSystem::IsLevelIncreased() const {
  // A const method cannot call ClampScore, so the same lower bound is applied to a local copy.
  int score = levelUpScore >= 1 ? levelUpScore : 1;
  return static_cast<float>(experience) / static_cast<float>(score) * 100.0f >= 100.0f;
}

void LevelUpSystem::SetProgressBarFillValue() {
  ClampScore();
  float ratio = static_cast<float>(experience) / static_cast<float>(levelUpScore);
  // The ratio is mapped onto the mask's travel: 50 of 100 points gives 0.42 + 0.5 * 2.23 = 1.535.
  maskPosition = {PROGRESS_BAR_START_VALUE + ratio * (PROGRESS_BAR_END_VALUE - PROGRESS_BAR_START_VALUE), 0, 0};
  if (kiln::Transform* m = progressBarMask.get()) m->set_localPosition(maskPosition);
  if (IsLevelIncreased())
    if (kiln::GameObject* d = redDot.get()) d->SetActive(true);
}

// Spends the experience level by level and keeps the rest. With 260 points, a score of 100 and a
// linear step of 50, it takes 100 and then 150, leaving 2 levels, 10 points and a next score of
// 200.
void LevelUpSystem::CalculateLevel() {
  ClampScore();
  int levels = 0;
  if (levelIncrementType == TYPE_LEVEL_EXPONENTIAL) {
    while (experience >= levelUpScore) {
      experience -= levelUpScore;
      ++levels;
      levelUpScore = static_cast<int>(nextLevelScoreExponential * static_cast<float>(levelUpScore));
      // A factor below 1 can shrink the score to 0; holding it at 1 makes each round take at least
      // one point, so the loop ends.
      ClampScore();
    }
  } else if (levelIncrementType == TYPE_LEVEL_LINEAR) {
    while (experience >= levelUpScore) {
      experience -= levelUpScore;
      ++levels;
      levelUpScore += nextLevelScoreLinear;
      ClampScore();
    }
  }
  currentLevel += levels;
  ShowLevel();
  SetProgressBarFillValue();
  if (kiln::GameObject* d = redDot.get()) d->SetActive(false);
  SavedData::SetInt(KEY_LEVEL, currentLevel);
  SavedData::SetInt(KEY_EXPERIENCE, experience);
}

void LevelUpSystem::AddExp(int value, kiln::Vector3 beginPos) {
  if (value == 0) return;
  experience += value;
  Vellum::GameManager* gm = Vellum::GameManager::instance();
  // With level-ups switched off the points are still counted and saved, but no star flies and the
  // bar is not redrawn here.
  if (gm && gm->levelUpEnabled) {
    // A zero beginPos means that no start was given, so the star sets out from expStar if there is
    // one.
    kiln::Vector3 start = beginPos == kiln::Vector3::zero() && expStar ? expStar->position() : beginPos;
    kiln::GameObject* star = expPrefab ? kiln::Instantiate(expPrefab.get(), transform()) : kiln::GameObject::Create("exp");
    if (!expPrefab) star->transform()->SetParent(transform(), false);
    star->SetActive(true);
    float z = expPrefab ? expPrefab->transform()->position().z : 0;
    star->transform()->set_position({start.x, start.y, start.z + z});
    StartCoroutine(GatherExp(kiln::Ref<kiln::GameObject>(star)));
  }
  SavedData::SetInt(KEY_EXPERIENCE, experience);
}

kiln::Routine LevelUpSystem::GatherExp(kiln::Ref<kiln::GameObject> star) {
  while (star) {
    kiln::Vector3 p = star->transform()->position();
    kiln::Vector3 target = expStar ? expStar->position() : transform()->position();
    // Only x and y count for arrival, so a difference in depth cannot keep the star flying.
    if (kiln::Vector2::Distance({target.x, target.y}, {p.x, p.y}) <= 0.1f) break;
    kiln::Vector3 r = kiln::Vector3::MoveTowards(p, target, 10 * kiln::Time::deltaTime());
    // The x part of each step is stretched to 1.75 times its length, which bends the path away
    // from a straight line.
    star->transform()->set_position({r.x + 0.75f * (r.x - p.x), r.y, r.z});
    co_await kiln::NextFrame{};
  }
  ShowLevel();
  if (star) kiln::Destroy(star.get());
  if (expStar) StartCoroutine(StarPulsate(expStar));
  SetProgressBarFillValue();
}

// Grows and shrinks the star between 0.5 and about 0.625 at one unit per second and ends at the
// second low, after roughly half a second. The reference is tested again each frame because the
// star may be destroyed between frames.
kiln::Routine LevelUpSystem::StarPulsate(kiln::Ref<kiln::Transform> star) {
  if (!star) co_return;
  kiln::Vector3 scale{0.5f, 0.5f, 0.5f};
  bool growing = true;
  int lows = 0;
  while (star && lows < 2) {
    float d = kiln::Time::deltaTime();
    scale = scale + kiln::Vector3::one() * (growing ? d : -d);
    star->set_localScale(scale);
    if (growing && scale.x >= 0.625f) growing = false;
    else if (!growing && scale.x <= 0.5f) {
      growing = true;
      ++lows;
    }
    co_await kiln::NextFrame{};
  }
}

void LevelUpSystem::OnPointerDown(kiln::PointerEventData&) {
  if (!redDot || !redDot->activeSelf()) return;
  if (hasRewardScene) {
    if (Vellum::BarsContainer* bars = kiln::FindObjectOfType<Vellum::BarsContainer>()) {
      // Detached from its parent so that the bars can outlive this scene on their own.
      bars->transform()->SetParent(nullptr);
      kiln::DontDestroyOnLoad(bars->gameObject());
    }
    kiln::Scene* s = kiln::SceneManager::GetActiveScene();
    openedFromSceneID = s ? s->name : "";
    Vellum::GameManager::LoadScene(REWARD_SCENE);
    return;
  }
  CalculateLevel();
  if (Vellum::CoinWallet* w = Vellum::CoinWallet::instance()) w->AddCoins(100, kiln::Vector3::zero());
}

void LevelUpSystem::PlayNotEnoughLevel() {
  if (expStar)
    if (kiln::Animator* a = expStar->GetComponent<kiln::Animator>()) a->Play("locked_with_level_not_enough");
  if (Vellum::ScriptableDefaultSounds* s = Vellum::AudioPlayer::defaultSounds())
    if (kiln::AudioSource* a = audioSource.get()) a->PlayOneShot(s->vellumWrong, 1);
}

}  // namespace Quorvik

KILN_REGISTER(Quorvik::LevelUpSystem)
