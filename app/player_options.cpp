#include "app/player_options.h"

#include <cstdlib>

namespace kiln {

const char* PlayerOptions::Usage() {
  return "usage: kiln_player [--assets DIR] [--headless] [--frames N] [--autoplay FILE]\n"
         "                   [--screenshots DIR] [--every N] [--screenshot FILE --at-frame N]\n"
         "                   [--log FILE] [--platform NAME] [--size WxH] [--fixed-step SECONDS]\n"
         "                   [--seed N] [--desktop-editor] [--offline] [--prefs-dir DIR] [--test-ads]\n";
}

bool PlayerOptions::Parse(int argc, char** argv, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](int& out) {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (*end || n < 0) {
        error = a + " needs a whole number, not \"" + v + "\"";
        return false;
      }
      out = static_cast<int>(n);
      return true;
    };
    bool ok = true;
    if (a == "--assets") ok = value(assets);
    else if (a == "--headless") headless = true;
    else if (a == "--frames") ok = number(frames);
    else if (a == "--autoplay") ok = value(autoplay);
    else if (a == "--screenshots") ok = value(screenshotDir);
    else if (a == "--screenshot") ok = value(screenshot);
    else if (a == "--at-frame") ok = number(atFrame);
    else if (a == "--every") ok = number(every);
    else if (a == "--log") ok = value(logFile);
    else if (a == "--platform") ok = value(platform);
    else if (a == "--offline") offline = true;
    else if (a == "--prefs-dir") ok = value(prefsDir);
    else if (a == "--size") {
      std::string v;
      ok = value(v);
      if (ok && std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2) {
        error = "--size needs WIDTHxHEIGHT";
        ok = false;
      }
    } else if (a == "--fixed-step") {
      std::string v;
      ok = value(v);
      if (ok) fixedStep = std::atof(v.c_str());
    } else if (a == "--seed") {
      std::string v;
      ok = value(v);
      char* end = nullptr;
      long long n = ok ? std::strtoll(v.c_str(), &end, 10) : 0;
      if (ok && (v.empty() || *end || n < 0 || n > 4294967295LL)) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
        ok = false;
      }
      if (ok) seed = n;
    } else if (a == "--desktop-editor") {
      desktopEditor = true;
    } else if (a == "--test-ads") {
      testAds = true;
    } else if (a == "--help" || a == "-h") {
      error = "";
      return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
    if (!ok) return false;
  }
  if (width < 16 || height < 16) {
    error = "--size too small";
    return false;
  }
  return true;
}

}  // namespace kiln
