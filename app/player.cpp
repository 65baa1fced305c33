#include "app/player.h"

#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/core/developer_settings.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/application.h"
#include "engine/platform/debug.h"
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

namespace kiln {

Player::Player(PlayerOptions options) : options_(std::move(options)) {}
Player::~Player() { Shutdown(); }

bool Player::Setup() {
  if (!options_.logFile.empty()) {
    EnsureDirectory(ParentPath(options_.logFile));
    Debug::SetLogFile(options_.logFile);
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
  if (!options_.prefsDir.empty()) Application::SetPreferencesPath(options_.prefsDir);
  Application::SetIsPlaying(true);
  Screen::SetSize(options_.width, options_.height);

  if (!options_.headless) {
    window_ = std::make_unique<Window>();
    if (!window_->Open(options_.width, options_.height, "Kiln")) {
      Debug::LogWarning("Player: no window could be opened; playing headless");
      window_.reset();
      options_.headless = true;
    }
  }
  if (options_.headless) {
    Time::UseFixedStep(options_.fixedStep > 0 ? options_.fixedStep : 1.0 / 60.0);
    AudioSystem::UseNullDevice();
  } else {
    if (options_.fixedStep > 0) Time::UseFixedStep(options_.fixedStep);
    if (!AudioSystem::UseSdlDevice()) AudioSystem::UseNullDevice();
    window_->onQuit = [] { Application::Quit(); };
    window_->onFocus = [](bool focused) {
      Application::RaiseFocus(focused);
      Application::RaisePause(!focused);
    };
    window_->onResize = [](int w, int h) { Screen::SetSize(w, h); };
    window_->onEvent = [this](const SDL_Event& e) {
      SdlInput::Queue(e, window_->width(), window_->height(), Screen::width(), Screen::height());
    };
  }

  screen_ = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
  RenderTexture::SetScreen(screen_);
  // "world" points of the autoplay script are turned into screen points by the main camera.
  ScriptedInput::worldToScreen() = [](Vector2 w) {
    Camera* cam = Camera::main();
    if (!cam) return w;
    Vector3 s = cam->WorldToScreenPoint(Vector3(w.x, w.y, 0));
    return Vector2(s.x, s.y);
  };

  if (!options_.autoplay.empty()) {
    script_ = std::make_unique<ScriptedInput>();
    if (!script_->LoadFile(options_.autoplay)) {
      Debug::LogError("Player: autoplay script \"" + options_.autoplay + "\" could not be read");
      script_.reset();
    }
  }

  // Scripted events are queued before the input stage turns them into this frame's state.
  hooks_[0] = PlayerLoop::AddHook(PlayerLoop::Stage::Input, "player.input", [this] {
    if (window_) window_->PollEvents();
    if (script_) script_->Poll(Time::timeAsDouble(), Time::frameCount());
  }, -100);
  hooks_[1] = PlayerLoop::AddHook(PlayerLoop::Stage::Render, "player.render", [this] {
    if (screen_->width() != Screen::width() || screen_->height() != Screen::height()) {
      screen_ = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
      RenderTexture::SetScreen(screen_);
    }
    RenderScreen(*screen_);
  }, 100);

  if (!SceneManager::LoadBuildList("build.json")) {
    Debug::LogWarning("Player: no build list in \"" + options_.assets + "\"; playing an empty scene");
    World::CreateScene("Empty");
    return true;
  }
  if (!SceneManager::LoadSceneNow(0)) {
    Debug::LogError("Player: the first scene of the build list could not be loaded; playing an empty scene");
    World::CreateScene("Empty");
  }
  return true;
}

bool Player::Done() const {
  if (Application::quitRequested()) return true;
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
  if (script_ && scriptEndFrame_ < 0 && script_->finished()) scriptEndFrame_ = frame_;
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
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  return s;
}

void Player::TakeScreenshots() {
  if (!options_.screenshot.empty() && frame_ == options_.atFrame) SavePicture(options_.screenshot);
  if (options_.screenshotDir.empty()) return;
  if (options_.every > 0 && frame_ % options_.every == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame_);
    SavePicture(JoinPath(options_.screenshotDir, name));
  }
  // One picture of every scene, a second after it became active (when fades are over).
  Scene* s = World::ActiveScene();
  int handle = s ? s->handle() : 0;
  if (handle != lastSceneHandle_) {
    lastSceneHandle_ = handle;
    sceneChangedAt_ = frame_;
    lastSceneName_ = s ? s->name : "";
  }
  if (sceneChangedAt_ >= 0 && frame_ == sceneChangedAt_ + 60) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d_", ++sceneShots_);
    SavePicture(JoinPath(options_.screenshotDir, prefix + SafeName(lastSceneName_) + ".png"));
    sceneChangedAt_ = -1;
  }
}

int Player::Run() {
  if (!Setup()) return 1;
  while (!Done()) StepFrame();
  Shutdown();
  return 0;
}

void Player::Shutdown() {
  if (quit_) return;
  quit_ = true;
  PlayerLoop::Quit();
  for (int h : hooks_) PlayerLoop::RemoveHook(h);
  PlayerLoop::ResetAll();
  AudioSystem::Shutdown();
  if (window_) window_->Close();
  Debug::Log("Player: stopped after " + std::to_string(frame_) + " frames");
}

}  // namespace kiln
