// Template47: timed dragging. One object after another is shown, drawn from the scene's set
// without repeats until the set is used up; each waits a while to be picked up and otherwise
// fades. A drop within one unit of its target is correct (pay, correct event and sound), any
// other drop wrong; each drop brings the next object at once. The game time running out wins.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "scene/template.h"

namespace Vellum {

class Template47Draggable;

class Template47 : public Template {
  KILN_COMPONENT(Template47, Template)

 public:
  float gameTime = 30;
  float spawnTime = 3;
  float disappearTime = 3;
  bool showTimer = false;
  std::vector<kiln::Ref<Template47Draggable>> draggables;  // the data objects, kept inactive
  std::vector<kiln::Ref<Template47Draggable>> currentlyComming;
  float currentTime = 0;
  bool getBack = false;  // carried, no effect
  std::vector<kiln::Ref<Template47Draggable>> clones;  // every object shown so far

  void Start() override;
  void Update() override;
  kiln::Routine SpawningDraggable();
  void Spawn();
  void SpawnDraggable();
  // Objects come and take touches only while the game is on.
  bool Playing() const { return state == STAT_ENABLED; }

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("gameTime", &Template47::gameTime)
        .add("spawnTime", &Template47::spawnTime)
        .add("disappearTime", &Template47::disappearTime)
        .add("showTimer", &Template47::showTimer)
        .add("draggables", &Template47::draggables)
        .add("getBack", &Template47::getBack);
  }

 private:
  void Refill();
};

}  // namespace Vellum
