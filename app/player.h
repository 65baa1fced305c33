// Player: the desktop runner of the game. It opens the window (or runs headless), loads the
// build list's first scene and plays frames: scripted input, the engine frame, the picture,
// screenshots, and a clean quit.
#pragma once

#include <memory>
#include <string>

#include "app/player_options.h"

namespace kiln {

class Window;
class RenderTexture;
class ScriptedInput;

class Player {
 public:
  explicit Player(PlayerOptions options);
  ~Player();
  // Plays until quit, the frame limit or the end of the autoplay script; the exit code.
  int Run();

 private:
  // 0 when the play can start, else the exit status.
  int Setup();
  bool SceneFailed() const;
  void StepFrame();
  void TakeScreenshots();
  // Whether the picture of this frame is taken (headless plays draw only those frames).
  bool Captures(int frame) const;
  static constexpr int kSceneShotDelay = 60;  // frames after a scene change its picture waits
  bool SavePicture(const std::string& path);
  bool Done() const;
  void Shutdown();

  PlayerOptions options_;
  std::unique_ptr<Window> window_;
  std::shared_ptr<RenderTexture> screen_;
  std::unique_ptr<ScriptedInput> script_;
  int frame_ = 0;
  int failedLoadsAtStart_ = 0;
  int scriptEndFrame_ = -1;
  int anchorWaitFrames_ = 0;
  // A minute at 60 frames a second: a scene may play on by its own clock after its block.
  static constexpr int kAnchorWaitLimit = 3600;
  int lastSceneHandle_ = 0;
  int sceneChangedAt_ = -1;
  int sceneShots_ = 0;
  std::string lastSceneName_;
  bool quit_ = false;
  int hooks_[2] = {0, 0};
};

}  // namespace kiln
