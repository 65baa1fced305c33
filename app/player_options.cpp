/*
 * Turns the command line into a filled PlayerOptions and prints the help, both from one table.
 * Parse looks up each argument by name, takes the next argument when the row names a value, and
 * hands it to the row's setter, which checks the text, stores it and returns an error text, empty
 * when all went well. Setters know nothing of the option's name: Parse puts it in front of their
 * message. Usage walks the same rows, so a new row is parsed and documented at once.
 */
#include "app/player_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/screen.h"

namespace kiln {

namespace {

constexpr long long kMaxFrames = 100000000;  // about 19 days at 60 frames per second

using Setter = std::function<std::string(PlayerOptions&, const std::string&)>;

// A whole number in [lo, hi], written in decimal digits only.
bool ParseWhole(const std::string& v, long long lo, long long hi, long long& out) {
  // from_chars skips no blanks and takes no plus sign, and p == end refuses trailing text such as
  // "12x". A number too large for long long comes back as an error code. `out` may already be
  // written when a range check fails, so callers pass a local and store it only on success.
  const char* end = v.data() + v.size();
  auto [p, ec] = std::from_chars(v.data(), end, out);
  return ec == std::errc() && p == end && !v.empty() && out >= lo && out <= hi;
}

// The member pointer is captured by value, so one factory serves each bool field. The text is
// ignored: Parse passes an empty one for a switch, and repeating the switch changes nothing.
Setter Switch(bool PlayerOptions::*field) {
  return [field](PlayerOptions& o, const std::string&) { o.*field = true; return std::string(); };
}

Setter Text(std::string PlayerOptions::*field) {
  return [field](PlayerOptions& o, const std::string& v) {
    // An empty text field means "not given", as Parse's test of `screenshot` shows, so an empty
    // value can't be stored as a choice. The explicit std::string keeps both returns of the lambda
    // the same type, which its deduced return type needs.
    if (v.empty()) return std::string("needs a non-empty value");
    o.*field = v;
    return std::string();
  };
}

Setter Whole(int PlayerOptions::*field, long long lo, long long hi) {
  return [field, lo, hi](PlayerOptions& o, const std::string& v) {
    long long n = 0;
    if (!ParseWhole(v, lo, hi, n))
      return "needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" + v + "\"";
    // The cast loses nothing as long as `hi` fits an int; the table's largest bound, kMaxFrames,
    // does.
    o.*field = static_cast<int>(n);
    return std::string();
  };
}

std::string SetFixedStep(PlayerOptions& o, const std::string& v) {
  char* end = nullptr;
  double s = std::strtod(v.c_str(), &end);
  // strtod stops at the first character it can't use, so *end catches "0.02s". The empty text
  // needs its own test because end then points at the terminator, and NaN needs isfinite because
  // both range comparisons are false for it.
  if (v.empty() || *end || !std::isfinite(s) || s < 0.001 || s > 1.0)
    return "needs seconds per frame from 0.001 to 1, not \"" + v + "\"";
  o.fixedStep = s;
  return {};
}

std::string SetSize(PlayerOptions& o, const std::string& v) {
  auto x = v.find('x');
  long long w = 0, h = 0;
  // The npos test must come first, as the substr calls rely on a found 'x'. "800x600" splits into
  // "800" and "600"; in "800x600x2" the second part is "600x2", which ParseWhole refuses. Both
  // halves are checked before either is stored, so a bad height leaves the width alone.
  if (x == std::string::npos || !ParseWhole(v.substr(0, x), 16, 8192, w) || !ParseWhole(v.substr(x + 1), 16, 8192, h))
    return "needs WIDTHxHEIGHT, each from 16 to 8192, not \"" + v + "\"";
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  return {};
}

std::string SetSeed(PlayerOptions& o, const std::string& v) {
  long long n = 0;
  if (!ParseWhole(v, 0, 4294967295LL, n)) return "needs a whole number from 0 to 4294967295, not \"" + v + "\"";
  // The lower bound of 0 keeps the field's default of -1 free to mean that no seed was given.
  o.seed = n;
  return {};
}

std::string SetPlatform(PlayerOptions& o, const std::string& v) {
  if (v != "Desktop" && v != "Android") return "needs Desktop or Android, not \"" + v + "\"";
  o.platform = v;
  return {};
}

std::string AddCutout(PlayerOptions& o, const std::string& v) {
  Screen::SafeRect r;
  if (!Screen::ParseCutout(v, r)) return "needs x,y,width,height in screen pixels (width and height above 0), not \"" + v + "\"";
  // The parsed rectangle only proves the text good; the text itself is kept. Appending lets the
  // option be repeated, where the other setters overwrite.
  o.cutouts.push_back(v);
  return {};
}

std::string SetOrientation(PlayerOptions& o, const std::string& v) {
  Screen::DeviceOrientation d;
  if (!Screen::ParseDeviceOrientation(v, d))
    return "needs portrait, portrait_upside_down, landscape_left, landscape_right, face_up, face_down or unknown, not \"" + v + "\"";
  o.orientation = v;
  return {};
}

std::string SetDate(PlayerOptions& o, const std::string& v) {
  std::chrono::system_clock::time_point t;
  if (!ParseUtcDate(v, t)) return "needs a UTC date YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS from 1970 to 9999, not \"" + v + "\"";
  o.date = v;
  return {};
}

}  // namespace

bool ParseUtcDate(const std::string& v, std::chrono::system_clock::time_point& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  int n = std::sscanf(v.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  // The field count alone would let "2026-1-1" through; the length of 10 or 19 demands full-width
  // fields. `tail` raises the count to 7 when something follows the seconds.
  bool dateOnly = n == 3 && v.size() == 10;
  if (!(dateOnly || (n == 6 && v.size() == 19))) return false;
  // %2d also reads a sign, hence the tests below zero. Month and day must be positive before the
  // unsigned casts that follow.
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
  std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)), std::chrono::day(static_cast<unsigned>(d))};
  // Catches days the month lacks: 2026-02-30 passes the range tests but is no calendar date.
  if (!ymd.ok()) return false;
  // Midnight of the day plus the time, so "1970-01-02T00:00:05" is 86405 seconds after the epoch.
  // `out` is untouched on failure.
  out = std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s);
  return true;
}

const std::vector<PlayerOption>& PlayerOptionTable() {
  static const std::vector<PlayerOption> table = {
      {"--assets", "DIR", "the game's data folder holding build.json (default: assets)", Text(&PlayerOptions::assets)},
      {"--headless", "", "play without a window (default: a window when a display is present)",
       Switch(&PlayerOptions::headless)},
      {"--frames", "N", "stop after N frames (default 0: until quit, or headless until the script ends)",
       Whole(&PlayerOptions::frames, 0, kMaxFrames)},
      {"--autoplay", "FILE", "play the scripted touches and keys of FILE (default: none)", Text(&PlayerOptions::autoplay)},
      {"--screenshots", "DIR", "write a picture of every scene, and every --every frames, to DIR (default: none)",
       Text(&PlayerOptions::screenshotDir)},
      {"--every", "N", "with --screenshots, also a picture every N frames (default 0: none)",
       Whole(&PlayerOptions::every, 0, kMaxFrames)},
      {"--screenshot", "FILE", "write one picture at frame --at-frame to FILE (default: none)",
       Text(&PlayerOptions::screenshot)},
      {"--at-frame", "N", "the frame of --screenshot (default: none)", Whole(&PlayerOptions::atFrame, 1, kMaxFrames)},
      {"--log", "FILE", "append the log to FILE as well (default: the terminal only)", Text(&PlayerOptions::logFile)},
      {"--data-dir", "DIR", "keep the saved data and preferences in DIR (default: ~/.local/share/kiln/<bundle id>)",
       Text(&PlayerOptions::dataDir)},
      {"--platform", "NAME", "the platform the game believes it runs on: Desktop or Android (default: Desktop)",
       SetPlatform},
      {"--size", "WxH", "the screen size in pixels, each from 16 to 8192 (default: 1024x768)", SetSize},
      {"--fixed-step", "SECONDS", "advance the clock by SECONDS each frame, 0.001 to 1 (default: real time in a "
                                  "window, 1/60 headless)", SetFixedStep},
      {"--prefs-dir", "DIR", "keep the preferences store in DIR (default: with --data-dir in it, else the "
                             "platform's config folder, apart from the data)", Text(&PlayerOptions::prefsDir)},
      {"--offline", "", "the device has no internet: the configuration's cached or packed copy at once (default: online)",
       Switch(&PlayerOptions::offline)},
      {"--seed", "N", "start the engine's random source from N, 0 to 4294967295, so a play repeats (default: entropy)",
       SetSeed},
      {"--desktop-editor", "", "turn on the developer setting \"desktop editor\" (default: off)",
       Switch(&PlayerOptions::desktopEditor)},
      {"--test-ads", "", "serve every configured ad placement by the test ads (default: off)",
       Switch(&PlayerOptions::testAds)},
      {"--perf-overlay", "", "show the frame-time overlay from the start (default: off)", Switch(&PlayerOptions::perfOverlay)},
      {"--deep-link", "URL", "start the game through the link URL, as the operating system hands one over (default: none)",
       Text(&PlayerOptions::deepLink)},
      {"--cutout", "X,Y,W,H", "a display cutout in screen pixels, origin bottom left; repeat for more (default: none)",
       AddCutout},
      {"--orientation", "NAME", "the device orientation: portrait, portrait_upside_down, landscape_left, landscape_right, "
       "face_up, face_down or unknown (default: landscape_left)", SetOrientation},
      {"--date", "DATE", "start the game's clock at a UTC date, YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (default: now, or "
       "2026-01-01 with a fixed step)", SetDate},
      {"--strict", "", "end with exit status 3 when a scene fails to load (default: play on)",
       Switch(&PlayerOptions::strict)},
      {"--help", "", "print this help and exit", Switch(&PlayerOptions::help)},
  };
  // Built on the first call and kept for the whole run, so callers may hold references and
  // pointers to its rows. Row order is the order of the help.
  return table;
}

std::string PlayerOptions::Usage() {
  std::string s =
      "usage: kiln_player [OPTION]...\n"
      "Plays the game from the first scene of the build list.\n"
      "With a display it opens a window and plays until the window is closed (or --frames).\n"
      "With --headless, or when no window can be opened, it plays without one on a fixed clock\n"
      "and draws only the frames it takes pictures of. It stops when the --autoplay script has\n"
      "ended (and 120 more frames have played), after --frames frames, or after one frame when\n"
      "neither is given.\n"
      "Exit status: 0 when the play ran, 2 for a bad option or an assets folder, build list,\n"
      "autoplay script, log file or screenshot folder that cannot be used, 3 when a scene fails to\n"
      "load under --strict.\n\nOptions:\n";
  for (const PlayerOption& o : PlayerOptionTable()) {
    std::string head = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : "");
    // Help texts start at column 24. "  --fixed-step SECONDS" has 22 characters and gets two
    // blanks; a head of 24 or more would run into its help, so that moves to a line of its own.
    if (head.size() < 24) head.resize(24, ' ');
    else head += "\n" + std::string(24, ' ');
    s += head + o.help + "\n";
  }
  return s;
}

// Stops at the first bad argument, with the options before it already stored, so the object is
// only partly filled after false. `--help` doesn't end the loop: a bad option after it still
// fails.
bool PlayerOptions::Parse(int argc, char** argv, std::string& error) {
  const auto& table = PlayerOptionTable();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h") a = "--help";
    const PlayerOption* option = nullptr;
    for (const PlayerOption& o : table)
      if (a == o.name) option = &o;
    if (!option) {
      error = "unknown option " + a + " (see --help)";
      return false;
    }
    std::string v;
    if (*option->value) {
      if (i + 1 >= argc) {
        error = a + " needs a value: " + option->value;
        return false;
      }
      // Advancing i here keeps the loop from reading the value as an option. It is taken as it
      // stands, even when it begins with dashes.
      v = argv[++i];
    }
    std::string problem = option->set(*this, v);
    if (!problem.empty()) {
      // For `--every -5` this reads: --every needs a whole number from 0 to 100000000, not "-5".
      error = a + " " + problem;
      return false;
    }
  }
  // Checked after the loop because the two options may come in either order. atFrame stays at -1
  // until given, and its setter accepts nothing below 1.
  if (!screenshot.empty() && atFrame < 0) {
    error = "--screenshot needs --at-frame";
    return false;
  }
  return true;
}

}  // namespace kiln
