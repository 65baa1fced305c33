/*
 * Holds process-wide application settings and passes pause, focus and quit events to registered
 * listeners. Everything lives in one state object guarded by one mutex, and the accessors copy
 * values in or out under that lock. Raising an event takes a copy of the matching listeners under
 * the lock and calls them after releasing it, so a listener may call back into these functions.
 * The two folder getters likewise work out the path under the lock and create the folder outside
 * it.
 */
#include "engine/platform/application.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "engine/platform/debug.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs.h"

namespace kiln {
namespace {

enum class EventKind { Pause, Focus, Quit };

// Pause and Focus entries fill onFlag, Quit entries fill onQuit, and the other callback stays
// empty. A caller can register an empty function too, so the raising code tests before it calls.
struct Listener {
  EventKind kind;
  std::function<void(bool)> onFlag;
  std::function<void()> onQuit;
};

struct AppState {
  std::string platform = "Desktop";
  std::string identifier = "com.kiln.game";
  std::string version = "1.0";
  std::string language = "English";
  int targetFrameRate = -1;
  std::string persistentDataPath;  // empty: derived from $HOME and the identifier
  std::string preferencesPath;     // empty: derived from $XDG_CONFIG_HOME or $HOME and the identifier
  bool internetReachable = true;
  std::string dataPath = "assets";
  std::string streamingAssetsPath;  // empty: derived from dataPath
  bool playing = false;
  bool paused = false;
  bool focused = true;
  bool quitRequested = false;
  std::map<int, Listener> listeners;
  int nextId = 1;
};

// Not recursive: code that holds it must read State() fields directly, since calling a locking
// accessor such as identifier() would lock it twice.
std::mutex mutex;

// Made on first use and never deleted, so destructors running at exit can't find it torn down.
// Hold the mutex for as long as the returned reference is used.
AppState& State() {
  static AppState* state = new AppState;
  return *state;
}

// The identifier as one safe folder name: letters, digits, '.', '-', '_' only.
std::string SafeFolderName(const std::string& id) {
  std::string out;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == '_';
    // Works byte by byte: "my game/1" becomes "my_game_1", and a two-byte UTF-8 letter becomes two
    // underscores.
    out += ok ? c : '_';
  }
  // "." and ".." pass the character test but would name the base folder itself or its parent.
  if (out.empty() || out == "." || out == "..") out = "default";
  return out;
}

int Add(Listener l) {
  std::lock_guard lock(mutex);
  int id = State().nextId++;
  State().listeners[id] = std::move(l);
  return id;
}

// The map is ordered by id and ids only grow, so the copies come out in the order added. A
// listener removed while an event is being raised still gets that call; one added meanwhile waits
// for the next.
std::vector<Listener> Snapshot(EventKind kind) {
  std::lock_guard lock(mutex);
  std::vector<Listener> out;
  for (auto& [id, l] : State().listeners)
    if (l.kind == kind) out.push_back(l);
  return out;
}

// Stops an exception at the listener that threw it, so later listeners and the preferences save
// still run.
template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " listener failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " listener failed");
  }
}

}  // namespace

std::string Application::platform() { std::lock_guard l(mutex); return State().platform; }
void Application::SetPlatform(const std::string& name) { std::lock_guard l(mutex); State().platform = name; }
bool Application::isAndroid() { return platform() == "Android"; }

std::string Application::identifier() { std::lock_guard l(mutex); return State().identifier; }
void Application::SetIdentifier(const std::string& id) { std::lock_guard l(mutex); State().identifier = id; }
std::string Application::version() { std::lock_guard l(mutex); return State().version; }
void Application::SetVersion(const std::string& v) { std::lock_guard l(mutex); State().version = v; }
std::string Application::systemLanguage() { std::lock_guard l(mutex); return State().language; }
void Application::SetSystemLanguage(const std::string& language) { std::lock_guard l(mutex); State().language = language; }

int Application::targetFrameRate() { std::lock_guard l(mutex); return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { std::lock_guard l(mutex); State().targetFrameRate = fps; }

std::string Application::persistentDataPath() {
  std::string path;
  {
    std::lock_guard l(mutex);
    path = State().persistentDataPath;
    // The derived path isn't stored, so a later SetIdentifier changes the folder. With HOME unset
    // or empty, the default identifier gives /tmp/kiln/com.kiln.game.
    if (path.empty()) {
      const char* home = std::getenv("HOME");
      std::string base = (home && *home) ? JoinPath(home, ".local/share/kiln") : "/tmp/kiln";
      path = JoinPath(base, SafeFolderName(State().identifier));
    }
  }
  // Runs on every call, for a set path as well as a derived one. A failure is only logged and the
  // path is still returned, so callers must handle failing file operations.
  if (!EnsureDirectory(path)) Debug::LogError("Cannot create data folder " + path);
  return path;
}
void Application::SetPersistentDataPath(const std::string& path) { std::lock_guard l(mutex); State().persistentDataPath = path; }

std::string Application::preferencesPath() {
  std::string path;
  {
    std::lock_guard l(mutex);
    path = State().preferencesPath;
    if (path.empty()) {
      const char* config = std::getenv("XDG_CONFIG_HOME");
      const char* home = std::getenv("HOME");
      // XDG_CONFIG_HOME counts only as an absolute path: "conf" or an empty value fails the '/'
      // test and falls through to HOME.
      std::string base = (config && *config == '/') ? JoinPath(config, "kiln")
                         : (home && *home)        ? JoinPath(home, ".config/kiln")
                                                  : "/tmp/kiln-config";
      path = JoinPath(base, SafeFolderName(State().identifier));
    }
  }
  if (!EnsureDirectory(path)) Debug::LogError("Cannot create preferences folder " + path);
  return path;
}
void Application::SetPreferencesPath(const std::string& path) { std::lock_guard l(mutex); State().preferencesPath = path; }

bool Application::internetReachable() { std::lock_guard l(mutex); return State().internetReachable; }
void Application::SetInternetReachable(bool reachable) { std::lock_guard l(mutex); State().internetReachable = reachable; }

std::string Application::dataPath() { std::lock_guard l(mutex); return State().dataPath; }
void Application::SetDataPath(const std::string& path) { std::lock_guard l(mutex); State().dataPath = path; }
std::string Application::streamingAssetsPath() {
  std::lock_guard l(mutex);
  // Otherwise derived afresh, so it follows later SetDataPath calls.
  if (!State().streamingAssetsPath.empty()) return State().streamingAssetsPath;
  return JoinPath(State().dataPath, "StreamingAssets");
}
void Application::SetStreamingAssetsPath(const std::string& path) { std::lock_guard l(mutex); State().streamingAssetsPath = path; }

bool Application::isPlaying() { std::lock_guard l(mutex); return State().playing; }
void Application::SetIsPlaying(bool playing) { std::lock_guard l(mutex); State().playing = playing; }
bool Application::isPaused() { std::lock_guard l(mutex); return State().paused; }
bool Application::isFocused() { std::lock_guard l(mutex); return State().focused; }

int Application::AddPauseListener(std::function<void(bool)> listener) {
  return Add({EventKind::Pause, std::move(listener), nullptr});
}
int Application::AddFocusListener(std::function<void(bool)> listener) {
  return Add({EventKind::Focus, std::move(listener), nullptr});
}
int Application::AddQuitListener(std::function<void()> listener) {
  return Add({EventKind::Quit, nullptr, std::move(listener)});
}
// An unknown or already removed id does nothing.
void Application::RemoveListener(int id) {
  std::lock_guard lock(mutex);
  State().listeners.erase(id);
}

// The flag is stored first, so a listener that asks isPaused() sees the new value. Raising the
// same value twice notifies twice.
void Application::RaisePause(bool paused) {
  { std::lock_guard l(mutex); State().paused = paused; }
  for (auto& l : Snapshot(EventKind::Pause))
    if (l.onFlag) Guarded("Pause", [&] { l.onFlag(paused); });
  // Comes after the listeners so that preferences they change are saved too; resuming saves
  // nothing.
  if (paused) PlayerPrefs::SaveIfChanged();
}

void Application::RaiseFocus(bool focused) {
  { std::lock_guard l(mutex); State().focused = focused; }
  for (auto& l : Snapshot(EventKind::Focus))
    if (l.onFlag) Guarded("Focus", [&] { l.onFlag(focused); });
}

// Leaves quitRequested alone and has no once-only check; that is in Quit().
void Application::RaiseQuit() {
  for (auto& l : Snapshot(EventKind::Quit))
    if (l.onQuit) Guarded("Quit", [&] { l.onQuit(); });
  PlayerPrefs::SaveIfChanged();
}

void Application::Quit() {
  {
    std::lock_guard l(mutex);
    // Test and set share one lock, so of two threads quitting together only one raises the event.
    // A quit listener that calls Quit() again returns here instead of recursing.
    if (State().quitRequested) return;
    State().quitRequested = true;
  }
  // Must run after the block above releases the mutex, because Snapshot locks it again.
  RaiseQuit();
}

bool Application::quitRequested() { std::lock_guard l(mutex); return State().quitRequested; }

void Application::ResetForTests() {
  std::lock_guard l(mutex);
  int nextId = State().nextId;  // ids stay unique, so a stale id never removes a new listener
  // Resets from the initializers in AppState, so a newly added field is covered without a change
  // here.
  State() = AppState{};
  State().nextId = nextId;
}

}  // namespace kiln
