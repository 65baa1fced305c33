// The input stage of the player loop: the scripted source (when one is playing), then the
// frame's input state, then the pointer events, all before the frame's updates.
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"

namespace kiln {
namespace {

const int kInputHook = PlayerLoop::AddHook(
    PlayerLoop::Stage::Input, "input",
    [] {
      if (auto script = ScriptedInput::active()) script->Poll(Time::unscaledTimeAsDouble(), Time::frameCount());
      Input::BeginFrame();
      EventSystem::Process();
    },
    -100);

}  // namespace
}  // namespace kiln
