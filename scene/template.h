// Template: the base of every scene template, a component on the main camera. It becomes the
// active template, applies redirect rules, wires the pause, continue and home buttons, stores
// the scene's entry time and runs the state machine whose end hands over to the game
// manager's navigation and records the scene as completed.
//
// The order of the virtual operations is fixed: creation (Awake), TryApplyRedirect, CheckSkip,
// start (Start), OnSceneFadeInEnd, GenerateSmartObj, GetItemsDrawToSmartList, the pause,
// continue, home and next buttons, PlayEndAnimationsAndSounds, SoundsAndAnimationsEndedIn and
// the per-frame call (Update). Overrides of Start and Update call the base first.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "scene/play_obj.h"
#include "scene/play_obj_rules.h"
#include "scene/scene_status_list.h"
#include "scene/template_base.h"

namespace Vellum {

class Template : public TemplateBase {
  KILN_COMPONENT(Template, TemplateBase)

 public:
  static constexpr int STAT_ENABLED = 0;
  static constexpr int STAT_RESTART = 1;
  static constexpr int STAT_EXIT = 2;
  static constexpr int STAT_ABOUT = 3;
  static constexpr int STAT_COMPLETED = 4;
  static constexpr int STAT_FAILED = 5;
  static constexpr int STAT_OPEN_MORE_APPS = 7;
  static constexpr int STAT_DISAPPEARING = 8;
  static constexpr int STAT_WAITING_NEXT = 9;
  static constexpr int STAT_RATE_POP_UP = 10;
  static constexpr int STAT_TIMEOUT = 11;
  static constexpr int STAT_SHOWING_VIDEO_AD = 13;
  static constexpr int STAT_FREEZE = 14;
  static constexpr int STAT_SKIP = 15;
  static constexpr int STAT_PAUSED = 16;
  // The component class that draws the player's creation pictures.
  static constexpr const char* CREATION_RENDERER = "SmartObjectGeneratorTemplate45";

  // When the scene status list records onSceneStatus for sceneTitle, nextScene becomes
  // redirectSceneTitle. NONE never redirects.
  struct RedirectRule {
    std::string sceneTitle;
    SceneStatusList::SceneStatus onSceneStatus = SceneStatusList::NONE;
    std::string redirectSceneTitle;
    template <class T>
    static void Fields(kiln::FieldTable<T>& t) {
      t.add("sceneTitle", &RedirectRule::sceneTitle)
          .add("onSceneStatus", &RedirectRule::onSceneStatus)
          .add("redirectSceneTitle", &RedirectRule::redirectSceneTitle);
    }
  };
  using StatusIncreaseOnCorrectAction = Vellum::StatusIncreaseOnCorrectAction;

  // The template of the scene in play; empty once it is destroyed.
  static Template* activeInstance() { return s_activeInstance.get(); }
  static Template* activeTemplate() { return activeInstance(); }

  int state = STAT_ENABLED;
  kiln::Ref<PlayObj> btnHome, btnPause, btnContinue;
  std::vector<kiln::Ref<PlayObj>> buttons;
  std::vector<kiln::Ref<PlayObj>> objects;
  std::vector<kiln::Ref<kiln::GameObject>> itemsToDrawInSmart;
  kiln::Ref<kiln::Component> templateParticlesController;  // a ParticleSlots
  std::string goToScene;
  std::vector<RedirectRule> redirectRules;
  bool isSmartObjectGenerated = false;
  bool clickedHome = false;
  kiln::Ref<kiln::GameObject> pauseScreen;
  std::vector<std::string> randomScenes;
  std::vector<StatusIncreaseOnCorrectAction> statusIncreaseOnCorrectAction;

  // True when a template is active and its exact class is one of the named classes.
  static bool ActiveTypeIs(std::initializer_list<const char*> classNames);
  static bool UseTransition();
  static void PassOnSceneFadeEnd() {}

  // Virtual operations, in their fixed order.
  void Awake() override;
  virtual void TryApplyRedirect(const RedirectRule& rule);
  virtual void CheckSkip() {}
  void Start() override;
  virtual void OnSceneFadeInEnd();
  virtual void GenerateSmartObj();
  virtual std::vector<kiln::GameObject*> GetItemsDrawToSmartList(const std::string& filter);
  // The objects drawn into the creation picture made ready for it: children that are not drawn
  // themselves are removed, and smart objects that draw themselves hide their own renderers.
  static std::vector<kiln::GameObject*> PrepareSmartDrawList(std::vector<kiln::GameObject*> kept);
  virtual void OnPauseButtonClick();
  virtual void OnContinueButtonClick();
  virtual void OnHomeButtonClick();
  virtual void OnNextButtonCLick();
  virtual void PlayEndAnimationsAndSounds();
  virtual bool SoundsAndAnimationsEndedIn();
  void Update() override;

  // Traits of the template's type; each template overrides the ones it has in its own header.
  // The scene takes several fingers at once (the tap-all template).
  virtual bool UsesMultiTouch() const { return false; }
  // The map scene: leaving it shows no "between_scenes" ad.
  virtual bool IsMapScene() const { return false; }
  // The scene where the player watches an ad for a reward: leaving it shows no ad either.
  virtual bool IsWatchAdScene() const { return false; }
  // Whether this scene is a map scene that joins the queue of visited maps (the map template
  // answers true unless its branch is random).
  virtual bool JoinsMapQueue() const { return false; }

  // A scene change away from this scene could not happen (a scene name the build does not
  // have, a scene file that failed to load): a finished template plays on, with the touches,
  // the home button and the choice of scene it had before the finish.
  void ResumeAfterFailedChange();

  // Helpers for subclasses.
  void IncreaseStatusBarOnCorrectAction();
  void EnableCoinsBar(bool enable);
  void EnableLevelUpBar(bool enable);
  void EnableAllBars(bool enable) {
    EnableCoinsBar(enable);
    EnableLevelUpBar(enable);
  }
  void SetObjectsActive(bool active);
  void SetRandomNextScene();
  void ChangeSoundtrack();
  void TimeOut();
  void PlayTemplateEffect(PlayObj::Event key);

  void OnDestroy() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("itemsToDrawInSmart", &Template::itemsToDrawInSmart)
        .add("redirectRules", &Template::redirectRules)
        .add("randomScenes", &Template::randomScenes)
        .add("statusIncreaseOnCorrectAction", &Template::statusIncreaseOnCorrectAction);
  }

 private:
  static inline kiln::Ref<Template> s_activeInstance;
  std::vector<kiln::Ref<PlayObj>> inputOffByFinish_;  // objects whose touches the finish switched off
};

}  // namespace Vellum
