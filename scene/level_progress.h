// LevelProgress: what scene objects, locks, the HUD and the game manager ask of the level-up
// system. The level-up system implements it and makes itself the one of the process when it is
// the first created.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Vellum {

class LevelProgress {
 public:
  virtual ~LevelProgress() = default;
  virtual int CurrentLevel() const = 0;
  // Adds experience with a star flying from `beginPos` ((0, 0, 0): the bar's star).
  virtual void AddExp(int value, kiln::Vector3 beginPos) = 0;
  virtual void SetSettingsValues(int score, const std::string& type, float nextExpo, int nextLinear) = 0;
  virtual bool IsLevelIncreased() const = 0;
  // Feedback when something is locked by level.
  virtual void PlayNotEnoughLevel() = 0;
  // The game has the level-up reward scene "Reward".
  virtual bool HasRewardScene() const { return false; }

  static LevelProgress* instance() { return dynamic_cast<LevelProgress*>(s_instance.get()); }
  static kiln::Component* component() { return s_instance.get(); }
  static void SetInstance(kiln::Component* system) { s_instance.reset(system); }

 private:
  static inline kiln::Ref<kiln::Component> s_instance;
};

}  // namespace Vellum
