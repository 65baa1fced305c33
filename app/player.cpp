/*
 * Runs the game from options to exit code. Setup checks the paths, configures the engine, opens a
 * window or falls back to headless, and hooks input and rendering into the player loop before it
 * loads the first scene. Run then repeats StepFrame until Done says stop, and Shutdown undoes the
 * setup. The counter `frame_` ties the parts together: stop conditions, the script's end and the
 * screenshots are all measured in completed frames.
 */
#include "ads/ad_services.h"
#include "testertools/debug_console.h"
#include "testertools/performance_monitor.h"
#include "app/player.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/developer_settings.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
#include "engine/platform/deep_links.h"
#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/png_codec.h"
#include "engine/render/render_texture.h"
#include "engine/render/window.h"
#include "engine/routine/time.h"
#include "engine/scene/player_loop.h"
#include "engine/scene/scene_manager.h"
#include "app/frame_renderer.h"
#include "ads/ad_services.h"
#include "testertools/debug_console.h"

namespace kiln {

Player::Player(PlayerOptions options) : options_(std::move(options)) {}
// Run normally has shut down already; `quit_` makes this second call do nothing.
Player::~Player() { Shutdown(); }

// Opens the SDL audio device with the terminal's error stream muted: without a sound card the
// audio drivers print pages of errors. One warning line says what happened instead.
static void OpenAudioQuietly() {
  // Text still in the buffer is written out before the switch, or it would end up in /dev/null.
  std::fflush(stderr);
  int saved = dup(2);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // The stream is redirected only when its copy was saved, since without the copy it could not be
  // restored.
  if (saved >= 0 && null >= 0) dup2(null, 2);
  bool opened = AudioSystem::UseSdlDevice();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  if (null >= 0) close(null);
  if (!opened) {
    Debug::LogWarning("Player: no audio device; playing without sound");
    AudioSystem::UseNullDevice();
  }
}

// A folder that exists (made when missing) and can be written.
static bool WritableFolder(const std::string& dir) {
  return EnsureDirectory(dir) && access(dir.c_str(), W_OK) == 0;
}

// Returns 0 when the game is ready and 2 when a path, the script or the build list is unusable.
// Paths are checked first, so a bad option fails before a window or audio device is opened.
int Player::Setup() {
  if (!options_.logFile.empty()) {
    std::string dir = ParentPath(options_.logFile);
    // Append mode tests that the file can be written without emptying an existing log.
    FILE* probe = (dir.empty() || EnsureDirectory(dir)) ? std::fopen(options_.logFile.c_str(), "a") : nullptr;
    if (!probe) {
      Debug::LogError("Player: the log file \"" + options_.logFile + "\" cannot be written");
      return 2;
    }
    std::fclose(probe);
    Debug::SetLogFile(options_.logFile);
  }
  std::error_code ec;
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // missing.
  if (!std::filesystem::is_directory(options_.assets, ec)) {
    Debug::LogError("Player: the assets folder \"" + options_.assets + "\" does not exist");
    return 2;
  }
  if (!options_.screenshotDir.empty() && !WritableFolder(options_.screenshotDir)) {
    Debug::LogError("Player: the screenshot folder \"" + options_.screenshotDir + "\" cannot be written");
    return 2;
  }
  if (!options_.screenshot.empty() && !ParentPath(options_.screenshot).empty() &&
      !WritableFolder(ParentPath(options_.screenshot))) {
    Debug::LogError("Player: the folder of the screenshot \"" + options_.screenshot + "\" cannot be written");
    return 2;
  }
  if (!options_.dataDir.empty()) {
    if (!WritableFolder(options_.dataDir)) {
      Debug::LogError("Player: the data folder \"" + options_.dataDir + "\" cannot be written");
      return 2;
    }
    Application::SetPersistentDataPath(options_.dataDir);
  }
  Application::SetDataPath(options_.assets);
  if (options_.seed >= 0) {
    Random::InitState(static_cast<uint32_t>(options_.seed));
    Debug::Log("Player: random seed " + std::to_string(options_.seed));
  }
  DeveloperSettings::SetDesktopEditor(options_.desktopEditor);
  if (options_.testAds) {
    Quorvik::AdServices::use_test_ads = true;
    Debug::Log("Player: test ads");
  }
  if (!options_.platform.empty()) Application::SetPlatform(options_.platform);
  if (options_.offline) Application::SetInternetReachable(false);
  // A data folder given alone holds the preferences too, so a fresh folder is a fresh install.
  if (!options_.prefsDir.empty()) Application::SetPreferencesPath(options_.prefsDir);
  else if (!options_.dataDir.empty()) Application::SetPreferencesPath(options_.dataDir + "/preferences");
  if (!options_.deepLink.empty()) DeepLinks::SetLaunchURL(options_.deepLink);
  Application::SetIsPlaying(true);
  // The size has to be set before the screen target is created further down, which takes its
  // dimensions from Screen.
  Screen::SetSize(options_.width, options_.height);
  std::vector<Screen::SafeRect> cutouts;
  // A cutout that cannot be parsed is left out, and the others still apply.
  for (const std::string& c : options_.cutouts)
    if (Screen::SafeRect r; Screen::ParseCutout(c, r)) cutouts.push_back(r);
  Screen::SetCutouts(cutouts);
  if (Screen::DeviceOrientation d; Screen::ParseDeviceOrientation(options_.orientation, d)) {
    Screen::SetDeviceOrientation(d);
    using D = Screen::DeviceOrientation;
    using S = Screen::ScreenOrientation;
    // The screen turns with the device; face up, face down and unknown keep it as it is.
    if (d == D::Portrait) Screen::SetOrientation(S::Portrait);
    if (d == D::PortraitUpsideDown) Screen::SetOrientation(S::PortraitUpsideDown);
    if (d == D::LandscapeLeft) Screen::SetOrientation(S::LandscapeLeft);
    if (d == D::LandscapeRight) Screen::SetOrientation(S::LandscapeRight);
  }

  if (!options_.headless) {
    window_ = std::make_unique<Window>();
    if (!window_->Open(options_.width, options_.height, "Kiln")) {
      Debug::LogWarning("Player: no window could be opened; playing headless");
      window_.reset();
      // Changing the option itself makes the branch below, Done and the drawing choice treat this
      // run as headless from the start.
      options_.headless = true;
    }
  }
  if (options_.headless) {
    // Headless time advances by a fixed amount per frame, 1/60 s unless an option sets it, so 60
    // frames are one game second however fast they run.
    Time::UseFixedStep(options_.fixedStep > 0 ? options_.fixedStep : 1.0 / 60.0);
    AudioSystem::UseNullDevice();
  } else {
    if (options_.fixedStep > 0) Time::UseFixedStep(options_.fixedStep);
    OpenAudioQuietly();
    window_->onQuit = [] { Application::Quit(); };
    window_->onFocus = [](bool focused) {
      Application::RaiseFocus(focused);
      Application::RaisePause(!focused);
    };
    // Only the Screen size changes here; the render hook notices the difference and replaces the
    // target.
    window_->onResize = [](int w, int h) { Screen::SetSize(w, h); };
    window_->onEvent = [this](const SDL_Event& e) {
      SdlInput::Queue(e, window_->width(), window_->height(), Screen::width(), Screen::height());
    };
  }
  // The game's wall clock from --date (the daily bonus and the coin tree count UTC days from it).
  if (std::chrono::system_clock::time_point start; !options_.date.empty() && ParseUtcDate(options_.date, start))
    Time::SetWallClockStart(start);

  screen_ = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
  RenderTexture::SetScreen(screen_);
  // "world" points of the autoplay script are turned into screen points by the main camera.
  ScriptedInput::worldToScreen() = [](Vector2 w) {
    Camera* cam = Camera::main();
    // Without a main camera the point passes through unconverted.
    if (!cam) return w;
    Vector3 s = cam->WorldToScreenPoint(Vector3(w.x, w.y, 0));
    return Vector2(s.x, s.y);
  };

  if (!options_.autoplay.empty()) {
    script_ = std::make_unique<ScriptedInput>();
    if (!script_->LoadFile(options_.autoplay)) {
      Debug::LogError("Player: autoplay script \"" + options_.autoplay + "\" could not be read");
      return 2;
    }
  }

  // Scripted events are queued before the input stage turns them into this frame's state.
  hooks_[0] = PlayerLoop::AddHook(PlayerLoop::Stage::Input, "player.input", [this] {
    if (window_) window_->PollEvents();
    if (script_) script_->Poll(Time::timeAsDouble(), Time::frameCount());
  }, -100);
  hooks_[1] = PlayerLoop::AddHook(PlayerLoop::Stage::Render, "player.render", [this] {
    // The target is replaced before drawing, so the picture, the window and the screenshots of
    // this frame share the new size.
    if (screen_->width() != Screen::width() || screen_->height() != Screen::height()) {
      screen_ = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
      RenderTexture::SetScreen(screen_);
    }
    // Headless, only the frames that become pictures are drawn; cameras that draw into
    // textures still render every frame, since the game may read those.
    if (window_ || Captures(frame_ + 1)) RenderScreen(*screen_);
    else RenderTextureCameras();
  }, 100);

  if (!SceneManager::LoadBuildList("build.json")) {
    Debug::LogError("Player: no usable build list in \"" + options_.assets + "\"");
    return 2;
  }
  // The count is taken before the first scene loads, so a failure of that scene also ends a strict
  // run.
  failedLoadsAtStart_ = SceneManager::failedLoads();
  if (!SceneManager::LoadSceneNow(0)) {
    Debug::LogError("Player: the first scene of the build list could not be loaded; playing an empty scene");
    World::CreateScene("Empty");
  }
  // The tester console waits hidden above the game for its gesture (docs/tester-console.md).
  Quorvik::DebugConsole::CreateOverlay();
  if (options_.perfOverlay) PerformanceMonitor::CreateCanvas();
  if (options_.headless && options_.frames == 0 && !script_)
    Debug::Log("Player: headless without --autoplay or --frames: playing one frame");
  return 0;
}

bool Player::SceneFailed() const {
  return options_.strict && SceneManager::failedLoads() > failedLoadsAtStart_;
}

// A quit request or a strict failure comes first, then the frame limit. A headless run without a
// limit stops after one frame, or with a script some tail frames after its end: a script that
// ended at frame 200 with a tail of 30 stops at 230.
bool Player::Done() const {
  if (Application::quitRequested() || SceneFailed()) return true;
  if (options_.frames > 0 && frame_ >= options_.frames) return true;
  if (options_.headless && options_.frames == 0) {
    if (!script_) return frame_ >= 1;
    if (scriptEndFrame_ >= 0 && frame_ >= scriptEndFrame_ + options_.tailFrames) return true;
  }
  return false;
}

void Player::StepFrame() {
  PlayerLoop::Frame();
  ++frame_;
  if (window_) window_->Present(*screen_);
  // The end frame is recorded once and then kept, because the tail is counted from it.
  if (script_ && scriptEndFrame_ < 0 && script_->finished()) scriptEndFrame_ = frame_;
  // A block whose scene the road does not lead to waits at its anchor for ever: after a minute
  // of waiting the script counts as ended.
  if (script_ && scriptEndFrame_ < 0) {
    // The wait has to be unbroken: a frame in which the script waits for no scene sets the count
    // back to zero.
    if (script_->waitingForScene().empty()) anchorWaitFrames_ = 0;
    else if (++anchorWaitFrames_ == kAnchorWaitLimit) {
      Debug::Log("Player: the script waits for the scene \"" + script_->waitingForScene() + "\", which the road does not reach");
      scriptEndFrame_ = frame_;
    }
  }
  // Pictures are taken last, when the frame is drawn and `frame_` already has its number.
  TakeScreenshots();
}

bool Player::SavePicture(const std::string& path) {
  EnsureDirectory(ParentPath(path));
  std::vector<uint8_t> png = EncodePNG(screen_->pixels(), screen_->width(), screen_->height());
  std::string data(png.begin(), png.end());
  if (!WriteFileAtomic(path, data)) {
    Debug::LogError("Player: screenshot \"" + path + "\" could not be written");
    return false;
  }
  Debug::Log("Player: screenshot " + path);
  return true;
}

static std::string SafeName(std::string s) {
  // Replaces whatever could upset a file name: "Level 1/Intro" becomes "Level_1_Intro". The cast
  // is needed because isalnum is undefined for negative char values.
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return s;
}

// Tells in advance whether TakeScreenshots will save this frame. The two must use the same
// conditions, or a headless run would save a picture that was never drawn.
bool Player::Captures(int frame) const {
  if (!options_.screenshot.empty() && frame == options_.atFrame) return true;
  if (options_.screenshotDir.empty()) return false;
  if (options_.every > 0 && frame % options_.every == 0) return true;
  return sceneChangedAt_ >= 0 && frame == sceneChangedAt_ + kSceneShotDelay;
}

void Player::TakeScreenshots() {
  if (!options_.screenshot.empty() && frame_ == options_.atFrame) SavePicture(options_.screenshot);
  if (options_.screenshotDir.empty()) return;
  if (options_.every > 0 && frame_ % options_.every == 0) {
    char name[32];
    // Zero padding keeps the files in frame order when sorted by name: frame 120 gives
    // frame_000120.png.
    std::snprintf(name, sizeof name, "frame_%06d.png", frame_);
    SavePicture(JoinPath(options_.screenshotDir, name));
  }
  // One picture of every scene, a second after it became active (when fades are over).
  Scene* s = World::ActiveScene();
  int handle = s ? s->handle() : 0;
  // A change restarts the delay, so a scene replaced before its delay is over gets no picture. No
  // active scene counts as handle 0.
  if (handle != lastSceneHandle_) {
    lastSceneHandle_ = handle;
    sceneChangedAt_ = frame_;
    lastSceneName_ = s ? s->name : "";
  }
  if (sceneChangedAt_ >= 0 && frame_ == sceneChangedAt_ + kSceneShotDelay) {
    char prefix[16];
    // The running number keeps repeat visits apart: a first scene "Main Menu" gives
    // 01_Main_Menu.png.
    std::snprintf(prefix, sizeof prefix, "%02d_", ++sceneShots_);
    SavePicture(JoinPath(options_.screenshotDir, prefix + SafeName(lastSceneName_) + ".png"));
    // Disarms the scene picture until the handle changes again.
    sceneChangedAt_ = -1;
  }
}

int Player::Run() {
  // A failed setup is shut down too, since it may have opened the window or added hooks before it
  // stopped. Its status becomes the exit code; a strict scene failure gives 3.
  if (int status = Setup()) {
    Shutdown();
    return status;
  }
  while (!Done()) StepFrame();
  // Read before Shutdown, so the exit code reflects the loads made while the game ran.
  bool failed = SceneFailed();
  if (failed) Debug::LogError("Player: a scene failed to load (--strict); stopping");
  Shutdown();
  return failed ? 3 : 0;
}

void Player::Shutdown() {
  if (quit_) return;
  quit_ = true;
  // The game gets its quit stage while the hooks, audio and window still exist. The hooks capture
  // this player, so they must be gone before it is destroyed.
  PlayerLoop::Quit();
  for (int h : hooks_) PlayerLoop::RemoveHook(h);
  PlayerLoop::ResetAll();
  AudioSystem::Shutdown();
  if (window_) window_->Close();
  Debug::Log("Player: stopped after " + std::to_string(frame_) + " frames");
}

}  // namespace kiln
