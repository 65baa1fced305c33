// Template50: the three-lane runner and shooter. At a jittered interval it clones a random
// data object (Template50RoadObject) into a lane; the live objects cross the screen, and those
// that end (hit or gone) are parked off screen in a pool and reused by picture. The player
// (Template50Player) releases the template from its start state; the scene ends when its
// game time runs out.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "scene/template.h"
#include "engine/core/kept_ref.h"

namespace Quorvik {

class Template50RoadObject;

class Template50 : public Vellum::Template {
  KILN_COMPONENT(Template50, Vellum::Template)

 public:
  static constexpr int START_ANIMATION = 100;
  static constexpr const char* SETTING_PROGRESS_BAR_DISABLED = "bar_disabled";
  static constexpr const char* SETTING_PROGRESS_BAR_SIMPLE = "bar_simple";
  static constexpr const char* SETTING_PROGRESS_BAR_TIME = "bar_time";
  static constexpr int TYPE_CORRECT_OBJECT = 3;
  static constexpr int TYPE_WRONG_OBJECT = 4;
  static constexpr int TYPE_PLAYER = 9;
  static constexpr int TYPE_LIVE = 10;
  static constexpr int TYPE_MAIN_PLAYER = 61;
  // Where pooled objects wait.
  static constexpr float POOL_Y = -20;

  float gameTime = 30;
  float spawnInterval = 2;
  float roadObjTime = 0;
  bool hasWrongAndCorrectObjects = false;
  int maxCorrectObjects = 0;
  int maxWrongObjects = 0;
  std::vector<kiln::Ref<Template50RoadObject>> roadObjectsData;
  std::vector<kiln::Ref<Template50RoadObject>> roadObjects;
  std::vector<kiln::Ref<Template50RoadObject>> destroydRoadObjects;
  int correctSpawnCount = 0;
  int wrongSpawnCount = 0;

  void Start() override;
  void Update() override;
  void UpdateGame();
  void SpawnRoadObject();
  Template50RoadObject* GetRoadObject(Template50RoadObject* data);
  // True only on the frame the pointer goes down on the home button's collider.
  bool IsTouchingHomeBtn() const;
  // Objects made so far (clones, not reuses): the pool keeps this small.
  int clonesMade() const { return clonesMade_; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("gameTime", &Template50::gameTime)
        .add("spawnInterval", &Template50::spawnInterval)
        .add("roadObjTime", &Template50::roadObjTime)
        .add("hasWrongAndCorrectObjects", &Template50::hasWrongAndCorrectObjects)
        .add("maxCorrectObjects", &Template50::maxCorrectObjects)
        .add("maxWrongObjects", &Template50::maxWrongObjects)
        .add("roadObjectsData", &Template50::roadObjectsData);
  }

 private:
  // Moves the ended objects of roadObjects to the pool, in list order, and drops the gone.
  void ParkEnded();
  Template50RoadObject* FirstData(bool correct) const;
  int clonesMade_ = 0;
  std::vector<kiln::KeptRef<Template50RoadObject>> roadObjectsKept_;  // per roadObjects entry
};

}  // namespace Quorvik
