// The desktop player: plays the bundled game in a window, or headless with screenshots.
#include <cstdio>

#include "app/player.h"

int main(int argc, char** argv) {
  kiln::PlayerOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "kiln_player: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(kiln::PlayerOptions::Usage().c_str(), stdout);
    return 0;
  }
  kiln::Player player(options);
  return player.Run();
}
