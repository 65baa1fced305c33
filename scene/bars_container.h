// BarsContainer: the row of HUD bars (coins, level, timer) on the object "Systems Container".
// Init lines up, centred, the bars the game manager enables and keeps the row across scene
// loads once any bar is enabled.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object_context.h"
#include "engine/core/ref.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/scene/scene_manager.h"

namespace Vellum {

class SpriteProgressBar;
class Timer;

class BarsContainer : public kiln::MonoBehaviour {
  KILN_COMPONENT(BarsContainer, kiln::MonoBehaviour)

 public:
  enum EnabledState : int32_t { DISABLED = 0, COINS_ENABLED = 1, LEVEL_UP_ENABLED = 2, TIMER_ENABLED = 4 };
  static constexpr const char* OBJECT_NAME = "Systems Container";

  int32_t state = DISABLED;
  kiln::Ref<kiln::Component> coinsBar;     // the coin system
  kiln::Ref<kiln::Component> progressBar;  // the level-up system
  kiln::Ref<SpriteProgressBar> spriteTimerBar;
  kiln::Ref<Timer> timerBar;
  float barOffset = 0.8f;

  void Init();
  void NewSceneLoaded(kiln::Scene* scene, kiln::LoadSceneMode mode);
  // The container of the scenes, or a new "Systems Container" holding one.
  static BarsContainer* FindOrCreate();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("barOffset", &BarsContainer::barOffset);
  }

 private:
  int sceneLoadedId_ = 0;
};

}  // namespace Vellum
