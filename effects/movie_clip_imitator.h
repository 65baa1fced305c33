// IMovieClipImitator: the interface of a frame-clip component an object may carry. No
// component of the game implements it; the frame kinds use one when an object has it.
#pragma once

namespace Quorvik::ScriptedAnimations {

class IMovieClipImitator {
 public:
  virtual ~IMovieClipImitator() = default;
  virtual int totalFrames() const = 0;
  virtual int currentFrame() const = 0;
  virtual void gotoAndStop(int frame) = 0;
  virtual void gotoAndPlay(int frame) = 0;
};

}  // namespace Quorvik::ScriptedAnimations
