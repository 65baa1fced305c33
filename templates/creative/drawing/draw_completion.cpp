/*
 * Scores a picture block by block: Start sizes the tables and counts the picture's own pixels,
 * then each check measures the one block at currentBlock, renews its share of completedProgress
 * and steps on, wrapping round. A full round takes as many calls as there are blocks, so a block
 * changed after its turn is noticed only on the next round.
 */
#include "templates/creative/drawing/draw_completion.h"

#include <algorithm>

#include "templates/creative/common/colors.h"
#include "templates/creative/drawing/alpha_count.h"

namespace Vellum {

void DrawCompletion::Start(const kiln::Color32* reference, int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  int n = std::max(1, blocksResolution);
  // Sized for the larger of the two modes' block counts, so either check can index it: 6 x 6
  // against 9 gives 36 entries.
  blockProgress.assign(static_cast<size_t>(std::max(n * n, std::max(1, maxBlockCount))), 0.0f);
  completedProgress = 0;
  currentBlock = 0;
  present_.assign(static_cast<size_t>(n) * n, 0);
  if (reference)
    for (int b = 0; b < n * n; ++b) present_[b] = CountAlpha(reference, b);
}

void DrawCompletion::BlockRect(int b, int& x, int& y, int& bw, int& bh) const {
  int n = std::max(1, blocksResolution);
  bw = width_ / n;
  bh = height_ / n;
  x = (b % n) * bw;
  y = (b / n) * bh;
  if (x + bw > width_ || y + bh > height_) x = width_ - bw, y = height_ - bh;
}

int DrawCompletion::CountAlpha(const kiln::Color32* picture, int b) const {
  int x0, y0, bw, bh;
  BlockRect(b, x0, y0, bw, bh);
  return CountAlphaRows(picture + static_cast<size_t>(y0) * width_ + x0, static_cast<size_t>(width_), bw, bh);
}

bool DrawCompletion::CheckProgress(const kiln::Color32* revealed, float deltaTime) {
  int n = std::max(1, blocksResolution);
  if (!revealed || width_ <= 0 || height_ <= 0) return false;
  int b = ((currentBlock % (n * n)) + n * n) % (n * n);
  int present = present_[b];
  if (present > 0) {
    // The old value leaves the sum first, so a block counts once however often it is measured.
    // With 1000 picture pixels, 450 revealed give 450 / 900 = 0.5.
    completedProgress -= blockProgress[b];
    blockProgress[b] = CountAlpha(revealed, b) / (present * 0.9f);
    completedProgress += blockProgress[b];
  } else if (blockProgress[b] < 0.5f) {
    blockProgress[b] = 1;
    completedProgress += 1;
  }
  currentBlock = (b + 1) % (n * n);
  float goal = completionThresh * n * n;
  if (completedProgress >= goal) return true;
  // The creep goes into the sum alone, not into blockProgress, so measuring a block again does not
  // take it back. With 36 blocks and 0.9 the goal is 32.4 and the creep starts above 30.9.
  if (goal - completedProgress < 1.5f) completedProgress += deltaTime;
  return false;
}

bool DrawCompletion::CheckEraseProgress(const kiln::Color32* shown) {
  if (!shown || width_ <= 0 || height_ <= 0) return false;
  int bw = width_ / 3, bh = height_ / 3;
  int blocks = std::max(1, maxBlockCount);
  int b = ((currentBlock % blocks) + blocks) % blocks;
  // The grid is 3 x 3: a wrap count other than 9 would read outside it.
  int bx = (b % 3) * bw, by = std::min(b / 3, 2) * bh;
  int count = 0;
  for (int y = by; y < by + bh; ++y)
    for (int x = bx; x < bx + bw; ++x)
      count += Colors::GrayScale(shown[static_cast<size_t>(y) * width_ + x].ToColor()) < grayscaleSensitivity;
  // The divisor covers all nine blocks, so a wholly dark block gives 1/9 and nine of them sum to
  // 1.
  float g = bw > 0 && bh > 0 ? count / (9.0f * bw * bh) : 0.0f;
  if (blockProgress[b] != 0) completedProgress -= blockProgress[b];
  blockProgress[b] = g;
  completedProgress += g;
  currentBlock = b + 1 == blocks ? 0 : b + 1;
  return completedProgress >= completionThresh;
}

}  // namespace Vellum
