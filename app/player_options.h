// Command-line options of the desktop player.
#pragma once

#include <string>

namespace kiln {

struct PlayerOptions {
  std::string assets = "assets";
  bool headless = false;
  int frames = 0;              // 0: until quit (window) or until the autoplay script ends (headless)
  std::string autoplay;        // scripted input file
  std::string screenshotDir;   // one PNG per scene change and every `every` frames
  std::string screenshot;      // one PNG at `atFrame`
  int atFrame = -1;
  int every = 0;
  std::string logFile;
  std::string platform;
  int width = 1024, height = 768;
  bool offline = false;        // the device has no internet: the configuration's cached or packed copy at once
  std::string prefsDir;        // the preferences store's folder; default: the platform's, apart from the data
  double fixedStep = 0;        // 0: real clock with a window, 1/60 headless
  int tailFrames = 120;        // frames played after the autoplay script ends
  long long seed = -1;         // >= 0: the engine random source starts from it (repeatable play)
  bool desktopEditor = false;  // the developer setting "desktop editor"
  bool testAds = false;        // the configured placements are served by the test ads

  // Parses argv; false (with a message in `error`) on a bad option.
  bool Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
};

}  // namespace kiln
