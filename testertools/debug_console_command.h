#pragma once
// One console command: its name, the line "help" shows, and the callback that gets the whole
// typed line.
#include <functional>
#include <string>

namespace Quorvik {

using CommandCallback = std::function<void(const std::string& line)>;

struct DebugConsoleCommand {
  std::string command;
  std::string description;
  CommandCallback commandCallback;
};

}  // namespace Quorvik
