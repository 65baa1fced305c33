// The desktop player: plays the bundled game in a window, or headless with screenshots.
#include <cstdio>

#include "app/player.h"

int main(int argc, char** argv) {
  kiln::PlayerOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    if (!error.empty()) std::fprintf(stderr, "kiln_player: %s\n", error.c_str());
    std::fputs(kiln::PlayerOptions::Usage(), stderr);
    return error.empty() ? 0 : 2;
  }
  kiln::Player player(options);
  return player.Run();
}
