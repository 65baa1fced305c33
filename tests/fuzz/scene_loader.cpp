// The scene loader on arbitrary bytes: parse, create the objects (with every registered
// component class of the game), play two frames, unload.
#include <string>

#include "engine/core/world.h"
#include "engine/data/record.h"
#include "engine/platform/application.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(scene_loader) {
  kiln::fuzz::QuietLog();
  static bool init = [] {
    kiln::Application::SetDataPath(std::string(KILN_SOURCE_DIR) + "/assets");
    return true;
  }();
  (void)init;
  kiln::Json j;
  std::string position;
  if (!kiln::ParseJsonText(std::string(reinterpret_cast<const char*>(data), size), j, position)) return 0;
  kiln::Time::UseFixedStep(1.0 / 60.0);
  kiln::SceneManager::LoadSceneFromJson(j, "fuzz");
  kiln::PlayerLoop::Frames(2);
  kiln::PlayerLoop::ResetAll();
  return 0;
}
