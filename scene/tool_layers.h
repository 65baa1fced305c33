// What a drag tool (Tool) asks of the layers it touches: a draw layer plays its draw effect
// while a tool works on it; an erase layer only needs to be recognised. The creative templates'
// layers implement these.
#pragma once

namespace Vellum {

class ToolDrawLayer {
 public:
  virtual ~ToolDrawLayer() = default;
  virtual void PlayDrawEffect() = 0;
  virtual void StopDrawEffect() = 0;
};

class ToolEraseLayer {
 public:
  virtual ~ToolEraseLayer() = default;
};

}  // namespace Vellum
