// Template26: the side runner (or flyer). The player (Template26Player) stays at one place and
// jumps or rises while clones of the correct and wrong data objects cross the screen towards
// it, chosen at random with caps on the streaks. The scene can be paused and continued; it
// ends when the game time has run out and no object is left on screen.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "scene/template.h"

namespace Vellum {

class MovingImage;
class Template26Player;
class Template26RoadObject;

class Template26 : public Template {
  KILN_COMPONENT(Template26, Template)

 public:
  float gameTime = 30;
  float addInterval = 2;
  float roadObjTime = 0;
  int maxCorrectObjects = 3;
  int maxWrongObjects = 3;
  std::vector<kiln::Ref<Template26RoadObject>> correctRoadObjectsData;
  std::vector<kiln::Ref<Template26RoadObject>> wrongRoadObjectsData;
  std::vector<kiln::Ref<Template26RoadObject>> roadObjects;
  int correctObjInRow = 0;
  int wrongObjInRow = 0;
  kiln::Ref<Template26Player> player;
  std::vector<kiln::Ref<MovingImage>> movingImages;

  void Start() override;
  void Update() override;
  void OnPauseButtonClick() override;
  void OnContinueButtonClick() override;
  void OnHomeButtonClick() override;
  void DisablePlayerMovement(bool disable);
  void SpawnRoadObject();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("gameTime", &Template26::gameTime)
        .add("addInterval", &Template26::addInterval)
        .add("roadObjTime", &Template26::roadObjTime)
        .add("maxCorrectObjects", &Template26::maxCorrectObjects)
        .add("maxWrongObjects", &Template26::maxWrongObjects)
        .add("correctRoadObjectsData", &Template26::correctRoadObjectsData)
        .add("wrongRoadObjectsData", &Template26::wrongRoadObjectsData);
  }

 private:
  void Clone(const std::vector<kiln::Ref<Template26RoadObject>>& list);
  bool ended_ = false;
  bool movingImagesKnown_ = false;
};

}  // namespace Vellum
