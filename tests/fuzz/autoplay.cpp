// Autoplay scripts: the script read and every event fired.
#include <climits>
#include <string>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(autoplay) {
  kiln::fuzz::QuietLog();
  kiln::ScriptedInput script;
  script.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  script.Poll(1e9, INT_MAX);
  kiln::Input::BeginFrame();
  return 0;
}
