#pragma once
// What the running program knows about itself: platform, bundle id, version, language, folders,
// frame rate, and the pause / focus / quit events. All statics; safe from any thread.
#include <functional>
#include <string>

namespace kiln {

struct Application {
  // "Desktop" by default; "Android" when the simulated Android environment is switched on.
  static std::string platform();
  static void SetPlatform(const std::string& name);
  static bool isAndroid();

  static std::string identifier();  // bundle id, "com.kiln.game" by default
  static void SetIdentifier(const std::string& id);
  static std::string version();  // "1.0" by default
  static void SetVersion(const std::string& v);
  static std::string systemLanguage();  // "English" by default
  static void SetSystemLanguage(const std::string& language);

  // Frames per second the player loop aims for; -1 means the platform's default.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Writable folder that survives restarts. Default $HOME/.local/share/kiln/<identifier>
  // (identifier reduced to safe file-name characters); created when first asked for.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  // Folder of the preferences store, kept apart from the data folder as the platform keeps
  // preferences, so that they survive a moved or lost data folder. Default
  // $XDG_CONFIG_HOME/kiln/<identifier> ($HOME/.config/kiln/<identifier> without it); created
  // when first asked for.
  static std::string preferencesPath();
  static void SetPreferencesPath(const std::string& path);
  // Whether the device can reach the internet (true unless set otherwise, e.g. by --offline).
  static bool internetReachable();
  static void SetInternetReachable(bool reachable);
  // Read-only assets root ("assets" relative to the working folder by default).
  static std::string dataPath();
  static void SetDataPath(const std::string& path);
  // Bundled files read as they are; <dataPath>/StreamingAssets unless set.
  static std::string streamingAssetsPath();
  static void SetStreamingAssetsPath(const std::string& path);

  static bool isPlaying();
  static void SetIsPlaying(bool playing);
  static bool isPaused();    // last value raised by RaisePause
  static bool isFocused();   // last value raised by RaiseFocus (true at start)

  // Listeners run on the thread that raises the event, outside any lock, in the order added.
  static int AddPauseListener(std::function<void(bool paused)> listener);
  static int AddFocusListener(std::function<void(bool focused)> listener);
  static int AddQuitListener(std::function<void()> listener);
  static void RemoveListener(int id);
  // Pausing and quitting also save unsaved preferences, as the app may be killed afterwards.
  static void RaisePause(bool paused);
  static void RaiseFocus(bool focused);
  static void RaiseQuit();

  // Asks the player loop to stop: quitRequested() turns true and quit is raised (only once).
  static void Quit();
  static bool quitRequested();

  // Back to the defaults above, listeners dropped, quit request cleared.
  static void ResetForTests();
};

}  // namespace kiln
