// Command-line options of the desktop player. Every option is one line of the table in
// player_options.cpp: its name, the value it takes, its help text and how it is stored.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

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
  std::string dataDir;         // saved data and preferences; empty: the user's data folder
  bool strict = false;         // a scene that fails to load ends the play with an error
  int width = 1024, height = 768;
  bool offline = false;        // the device has no internet: the configuration's cached or packed copy at once
  std::string prefsDir;        // the preferences store's folder; default: the platform's, apart from the data
  double fixedStep = 0;        // 0: real clock with a window, 1/60 headless
  int tailFrames = 120;        // frames played after the autoplay script ends
  long long seed = -1;         // >= 0: the engine random source starts from it (repeatable play)
  bool desktopEditor = false;  // the developer setting "desktop editor"
  bool testAds = false;        // the configured placements are served by the test ads
  bool perfOverlay = false;    // the frame-time overlay is shown from the start
  bool help = false;
  std::string deepLink;        // the link the operating system starts the game through
  std::vector<std::string> cutouts;  // display cutouts "x,y,w,h" in screen pixels
  std::string orientation;     // the device orientation; empty: landscape left
  std::string date;            // the wall clock's start "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" (UTC)

  // Parses argv; false (with a message in `error`) on a bad option. `--help` sets `help`.
  bool Parse(int argc, char** argv, std::string& error);
  // The help text: every option with its value, meaning and default, and the window rule.
  static std::string Usage();
};

// One option of the table. `value` names the value it takes ("" for a switch); `set` stores it
// and returns an error text ("" when the value is good).
struct PlayerOption {
  const char* name;
  const char* value;
  const char* help;
  std::function<std::string(PlayerOptions&, const std::string&)> set;
};
const std::vector<PlayerOption>& PlayerOptionTable();

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" as a UTC time; false for anything else.
bool ParseUtcDate(const std::string& text, std::chrono::system_clock::time_point& out);

}  // namespace kiln
