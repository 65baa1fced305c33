// LevelUpSystem: the player's experience and level and the level bar of the HUD: a mask that
// fills with experience, the level number, a star that receives flying stars and a red dot once
// the next level is reached. A tap on the bar with the red dot opens the reward scene "Reward"
// (or, without it, levels up on the spot and pays 100 coins). It owns the saved keys
// "experience" and "level"; the score needed for the next level follows a linear or an
// exponential rule from the game manager's settings.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/input/event_handlers.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/mono_behaviour.h"
#include "scene/level_progress.h"

namespace Quorvik {

class LevelUpSystem : public kiln::MonoBehaviour, public Vellum::LevelProgress, public kiln::IPointerDownHandler {
  KILN_COMPONENT(LevelUpSystem, kiln::MonoBehaviour)

 public:
  static constexpr const char* TYPE_LEVEL_EXPONENTIAL = "app_data_type_level_exponential";
  static constexpr const char* TYPE_LEVEL_LINEAR = "app_data_type_level_linear";
  static constexpr float PROGRESS_BAR_START_VALUE = 0.42f;
  static constexpr float PROGRESS_BAR_END_VALUE = 2.65f;
  static constexpr const char* KEY_EXPERIENCE = "experience";
  static constexpr const char* KEY_LEVEL = "level";
  static constexpr const char* REWARD_SCENE = "Reward";

  static LevelUpSystem* instance() { return dynamic_cast<LevelUpSystem*>(Vellum::LevelProgress::component()); }

  kiln::Ref<kiln::Transform> progressBarMask;
  kiln::Ref<kiln::TextMesh> levelText;
  kiln::Ref<kiln::GameObject> redDot;
  kiln::Ref<kiln::GameObject> expPrefab;
  kiln::Ref<kiln::Transform> expStar;
  kiln::Vector3 maskPosition;
  int currentLevel = 0;
  int experience = 0;
  int levelUpScore = 0;
  std::string levelIncrementType;
  float nextLevelScoreExponential = 0;
  int nextLevelScoreLinear = 0;
  bool hasRewardScene = false;
  std::string openedFromSceneID;
  kiln::Ref<kiln::AudioSource> audioSource;

  // LevelProgress.
  int CurrentLevel() const override { return currentLevel; }
  void set_CurrentLevel(int l) { currentLevel = l; }
  void AddExp(int value, kiln::Vector3 beginPos) override;
  void SetSettingsValues(int score, const std::string& type, float nextExpo, int nextLinear) override;
  bool IsLevelIncreased() const override;
  void PlayNotEnoughLevel() override;
  bool HasRewardScene() const override { return hasRewardScene; }

  void CalculateScoreToNextLevel();
  void SetProgressBarFillValue();
  void CalculateLevel();
  void OnPointerDown(kiln::PointerEventData& e) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("progressBarMask", &LevelUpSystem::progressBarMask)
        .add("levelText", &LevelUpSystem::levelText)
        .add("redDot", &LevelUpSystem::redDot)
        .add("expPrefab", &LevelUpSystem::expPrefab)
        .add("expStar", &LevelUpSystem::expStar);
  }

 private:
  // The score as the loops may use it: at least 1 (a bad setting is logged once).
  void ClampScore();
  kiln::Routine GatherExp(kiln::Ref<kiln::GameObject> star);
  kiln::Routine StarPulsate(kiln::Ref<kiln::Transform> star);
  void ShowLevel();
  // The settings as last handed over, so they can be applied again once the saved level is read.
  int baseScore_ = 0;
  bool settingsGiven_ = false;
  bool badScoreLogged_ = false;
};

}  // namespace Quorvik
