// Template41: the swipe-slicing scene. Copies of the scene's thrown-object templates
// (Template41Layer) are thrown up from below the screen at an interval set by the intensity;
// swipes halve them, each halved object pays, halving a wrong object costs a life (the last
// one reloads the scene), and the scene ends once its game time is over and no thrown object
// is left. A virtual trail of the pointer's recent positions catches swipes that pass an
// object between two frames.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "scene/play_obj.h"
#include "scene/sprite_progress_bar.h"
#include "scene/template.h"

namespace Quorvik::Particles {
class ParticlePresetController;
}

namespace kiln {
class SliceCutter;
}

namespace Vellum {

class Template41Layer;

class Template41 : public Template {
  KILN_COMPONENT(Template41, Template)

 public:
  static constexpr float ADD_INTERVAL_MIN = 2.5f;
  static constexpr float ADD_INTERVAL_STEP = 0.2f;
  static constexpr float TRAIL_POINT_LIFE = 0.2f;

  struct TrailPoint {
    kiln::Vector2 position;
    double bornAt = 0;  // real time
    float life = TRAIL_POINT_LIFE;
  };

  std::vector<kiln::Ref<Template41Layer>> allLayers;
  std::vector<kiln::Ref<Template41Layer>> objects_in_stage;
  kiln::Ref<SpriteProgressBar> timerBar;
  bool showProgressBar = true;
  kiln::Ref<Quorvik::Particles::ParticlePresetController> particles;
  std::vector<kiln::Ref<PlayObj>> lives;
  int lives_left = 0;
  bool restricted_by_lives = false;
  int game_intensity = 5;
  float game_time = 20;
  float game_timer = 0;
  float add_object_interval = ADD_INTERVAL_MIN;
  float sparkleInterval = 0.2f, nextSparkle = 0;
  std::vector<TrailPoint> trailPoints;
  kiln::Ref<kiln::SliceCutter> cutter;

  void Start() override;
  void Update() override;
  kiln::Routine LaunchingRoutine();
  kiln::Routine Shake(float duration, float magnitude);
  void CheckIfObjectIsWrong(Template41Layer* layer);
  void UpdateVirtualTrailRendererPoints(kiln::Vector2 position, float timer);
  void CheckForUndetectedSlice();

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("showProgressBar", &Template41::showProgressBar)
        .add("particles", &Template41::particles)
        .add("lives", &Template41::lives)
        .add("lives_left", &Template41::lives_left)
        .add("game_intensity", &Template41::game_intensity)
        .add("game_time", &Template41::game_time)
        .add("sparkleInterval", &Template41::sparkleInterval);
  }

 private:
  kiln::Vector2 lastTrailPos_;
  bool haveTrailPos_ = false;
  bool reloading_ = false;
};

}  // namespace Vellum
