// GameManager: the persistent manager of the game. A copy stands in every play scene (object
// "GameManager"); the first one created survives every scene change and later copies remove
// themselves. It owns the screen borders of the 1024 x 768 design, the fade overlay of scene
// changes, the looping soundtracks, the ad-lock test and all scene navigation: a change covers
// the screen, offers an ad, loads the next scene held at 90 % until the cover is complete,
// activates it and fades out. It also keeps the queue of visited map scenes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/scene/scene_manager.h"
#include "scene/scene_fade_overlay.h"

namespace Vellum {

class Template;

class GameManager : public kiln::MonoBehaviour {
  KILN_COMPONENT(GameManager, kiln::MonoBehaviour)

 public:
  enum LockType : int32_t { AdLock = 0 };

  static constexpr float default_width = 1024;
  static constexpr float default_height = 768;
  static constexpr const char* MASK_OBJECT_NAME = "mask";
  static constexpr const char* TYPE_LEVEL_EXPONENTIAL = "app_data_type_level_exponential";
  static constexpr const char* TYPE_LEVEL_LINEAR = "app_data_type_level_linear";
  static constexpr const char* REWARD_SCENE = "Reward";
  static const std::vector<std::string> SETIING_BG_SIZE_TRANS;
  static const std::vector<int> SETIING_BG_SIZE_VALUES;

  // Process-wide values.
  static GameManager* instance() { return s_instance.get(); }
  // The persistent manager exists; navigation does nothing without it.
  static bool hasInstance() { return s_instance.get() != nullptr; }
  static inline float size_x = 0, size_y = 0;
  static inline float border_x = 0, border_y = 0;
  static inline float ratio = 0;
  static inline std::shared_ptr<kiln::AsyncOperation> s_currentSceneOperation;
  static inline bool s_isLoadingScene = false;
  static inline std::optional<std::vector<int>> s_mapSceneQueue;  // build indices, oldest first

  // Designer settings.
  bool coinsEnabled = false;
  bool levelUpEnabled = false;
  bool timerEnabled = false;
  bool transitionEnabled = true;
  int levelUpScore = 0;
  std::string levelIncrementType;
  float nextLevelScoreExponential = 0;
  int nextLevelScoreLinear = 0;
  std::string backgroundSizeString;
  int game_id = 0;

  // Run-time values.
  int background_size = 2732;
  kiln::Ref<kiln::GameObject> leftBorder, rightBorder;
  kiln::Ref<SceneFadeOverlay> m_fadeOverlay;
  std::optional<std::vector<kiln::Ref<kiln::AudioSource>>> soundtracks;
  std::string lastSceneID;
  std::vector<kiln::Rect> cutouts;
  // The display's cutouts moved (the first seen are stored first); none is never a change.
  bool IsCutoutsPositionChanged();
  // Moves the active template's buttons out of the cutouts when they moved.
  void CarryObjectsFromNotch();
  bool scene_loaded = false;

  // Lifetime and the per-frame step.
  void Awake() override;
  void Init();
  // Imports the earlier edition's values and pictures once per installation (air_version_import.cpp).
  void CopyAIRVersionData();
  void CopyAIRVersionSavedImages(const std::string& title, const std::vector<std::string>& paths);
  void Update() override;
  void OnDestroy() override;

  static void SetSize(float width, float height);
  void SetBorders();
  void PlaySoundtrack();
  // Whether an ad lock is open (true) by the ad hub's state and the configuration.
  static bool CheckLock(LockType lockType, const std::string& unused, bool log);
  void ForceOverlayAlpha(float alpha);
  void ForceFadeIn(bool fadeIn);
  static void DontDestroyObj(const std::string& name);
  static void ActivateObjects(const std::vector<kiln::GameObject*>& objects, bool active);
  SceneFadeOverlay* fadeOverlay() const { return m_fadeOverlay.get(); }

  // Navigation.
  static void LoadScene(const std::string& sceneName);
  static void LoadNextScene();
  static void LoadLastMapScene();
  static void TryLoadSceneViaTemplate(const std::string& sceneName);
  static void ReloadScene();
  void SetTransition(bool active);
  static void StartSceneLoading(const std::string& sceneName, bool allowOvertake, bool allowReload);
  static void StartSceneLoading(int buildIndex, bool allowOvertake, bool allowReload);
  static void StartSceneLoading(const std::function<void()>& action, bool allowOvertake);

  // The queue of visited map scenes.
  static void TryRebuildMapQueueWith(const kiln::Scene* scene);
  static void RemoveMapQueueFrom(int index, bool including);
  static bool IsFirstMap(int buildIndex);
  static int lastMapScene();

  // Back to "no manager, no load, no queue" (tests; a fresh process).
  static void ResetStatics();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("coinsEnabled", &GameManager::coinsEnabled)
        .add("levelUpEnabled", &GameManager::levelUpEnabled)
        .add("timerEnabled", &GameManager::timerEnabled)
        .add("transitionEnabled", &GameManager::transitionEnabled)
        .add("levelUpScore", &GameManager::levelUpScore)
        .add("levelIncrementType", &GameManager::levelIncrementType)
        .add("nextLevelScoreExponential", &GameManager::nextLevelScoreExponential)
        .add("nextLevelScoreLinear", &GameManager::nextLevelScoreLinear)
        .add("backgroundSizeString", &GameManager::backgroundSizeString)
        .add("game_id", &GameManager::game_id);
  }

 private:
  // The loading step of the per-frame call: releases a held load once the cover is complete
  // and fades the new scene in.
  void StepLoading();
  static bool InBuildList(const std::string& sceneName);
  bool cutoutsStored_ = false;

  static inline kiln::Ref<GameManager> s_instance;
  // The template that was active when the last load started; still alive once the load is
  // done means the load failed and the scene stayed.
  static inline kiln::Ref<Template> s_changeFrom;
};

}  // namespace Vellum
