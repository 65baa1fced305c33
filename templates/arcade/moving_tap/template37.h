// Template37: tapping moving objects. At a jittered interval it clones one of the scene's
// hidden data objects (Template37RoadObject) at that object's start point; tapping a correct
// clone pays, a wrong one shakes the screen and costs a life (the last reloads the scene). A
// time bar fills while the game time runs down; when the time is up the scene is won.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "scene/sprite_progress_bar.h"
#include "scene/template.h"

namespace Quorvik::Particles {
class ParticleShakeScreen;
}

namespace Vellum {

class Template37RoadObject;

class Template37 : public Template {
  KILN_COMPONENT(Template37, Template)

 public:
  static constexpr const char* RANDOMISE_NONE = "template_37_setting_randomise_none";
  static constexpr const char* RANDOMISE_ALL_SCREEN = "template_37_setting_randomise_all_screen";
  static constexpr const char* RANDOMISE_SWAP_POSITIONS = "template_37_setting_randomise_swap_positions";
  static constexpr int TYPE_CORRECT_OBJECT = 3;
  static constexpr int TYPE_WRONG_OBJECT = 4;
  static constexpr int TYPE_TOOL = 8;
  static constexpr int TYPE_LIVE = 10;

  bool showNextButton = false;
  float gameTime = 30;
  float startingGameTime = 30;
  float spawnInterval = 2;
  std::vector<kiln::Ref<Template37RoadObject>> roadObjectsData;
  float roadObjTime = 0;
  std::vector<kiln::Ref<Template37RoadObject>> roadObjects;
  std::vector<kiln::Ref<PlayObj>> availableLives;
  kiln::Ref<SpriteProgressBar> spriteProgressBar;
  kiln::Ref<Quorvik::Particles::ParticleShakeScreen> shakeParticle;
  kiln::Ref<PlayObj> btnNext;
  std::string randomiseMode, liveName;
  int backgroundSpeed = 0;
  bool showProgressBar = true;

  void Start() override;
  void Update() override;
  void FindAllLives();
  void UpdateGameplay();
  void InitRoadObject();
  void ShakeScreen();
  void DecreaseLife();
  void ReloadCurrentScene();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("showNextButton", &Template37::showNextButton)
        .add("gameTime", &Template37::gameTime)
        .add("spawnInterval", &Template37::spawnInterval)
        .add("roadObjectsData", &Template37::roadObjectsData)
        .add("spriteProgressBar", &Template37::spriteProgressBar)
        .add("randomiseMode", &Template37::randomiseMode)
        .add("liveName", &Template37::liveName)
        .add("backgroundSpeed", &Template37::backgroundSpeed)
        .add("showProgressBar", &Template37::showProgressBar);
  }

 private:
  bool reloading_ = false;
};

}  // namespace Vellum
