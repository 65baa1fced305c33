// The input stage of the player loop: the scripted source (when one is set active), then the
// frame's input state, then the pointer events, all before the frame's updates. Event
// producers (window polling, other scripts) hook in with an order below 0 so that their events
// count in the same frame.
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
    0);

}  // namespace
}  // namespace kiln
