// DrawCompletion: how far a draw layer has been drawn (or rubbed out), measured one block of
// its picture per check so that a check costs a block, not the whole picture.
//
// Reveal mode: the picture is cut into n x n blocks; a block's value is the number of revealed
// pixels with alpha above 0 over 0.9 x the picture's own such pixels in that block (not
// clamped: beyond 90 % a block counts more than 1). A block where the picture has nothing
// counts 1 once. The layer is complete when the values sum to completionThresh x n x n; within
// 1.5 of that the sum creeps up by the frame time, so a nearly covered layer finishes.
// Erase mode: a fixed 3 x 3 grid; a block's value is its share of the whole picture of pixels
// whose grey scale is below grayscaleSensitivity; complete when the sum reaches
// completionThresh.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace Vellum {

class DrawCompletion {
 public:
  int blocksResolution = 6;
  float completionThresh = 0.9f;
  float grayscaleSensitivity = 0.1f;
  int maxBlockCount = 9;

  float completedProgress = 0;
  std::vector<float> blockProgress;
  int currentBlock = 0;

  // Takes the unpainted picture (its per-block pixel counts are kept, as it never changes).
  void Start(const kiln::Color32* reference, int width, int height);
  // Measures the next block of what is revealed (same size as the picture); true once the
  // threshold is reached. `deltaTime` feeds the creep.
  bool CheckProgress(const kiln::Color32* revealed, float deltaTime);
  // Measures the next block of what is shown in erase mode; true once the threshold is reached.
  bool CheckEraseProgress(const kiln::Color32* shown);

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels with alpha above 0 in block b of a picture of this size (the block rule of the
  // reveal check, the last block moved inside when the grid does not divide the picture).
  int CountAlpha(const kiln::Color32* picture, int b) const;

 private:
  void BlockRect(int b, int& x, int& y, int& bw, int& bh) const;
  int width_ = 0, height_ = 0;
  std::vector<int> present_;  // the picture's own count per block
};

}  // namespace Vellum
