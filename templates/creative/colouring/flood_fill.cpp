/*
 * Paints a connected area of a picture in slices, so that a large fill need not end in one call.
 * BuildNear prepares the mask that limits the random jumps, the constructor pushes the seed, and
 * each Step pops pixels, widens them to row spans, paints those and pushes further candidates.
 * Paint and the stack carry the progress between calls, so the masks and the pixels must outlive
 * the fill.
 */
#include "templates/creative/colouring/flood_fill.h"

#include <algorithm>

namespace Vellum {

void FillMasks::BuildNear() {
  int w = width, h = height, r = std::max(0, range);
  nearOutline.assign(static_cast<size_t>(w) * h, 0);
  if (w <= 0 || h <= 0) return;
  // Rows: a pixel is near when an outline lies within r along its row; then the same along
  // columns over that result (a box dilation in two passes with running counts).
  std::vector<uint8_t> rowNear(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* f = &fillable[static_cast<size_t>(y) * w];
    uint8_t* out = &rowNear[static_cast<size_t>(y) * w];
    int count = 0;
    // The count starts with the outlines in columns 0 to r and then slides. With r = 2 and w = 5,
    // leaving x = 0 adds column 3, and leaving x = 2 drops column 0, so x = 3 sees columns 1 to 4.
    for (int x = 0; x <= std::min(r, w - 1); ++x) count += !f[x];
    for (int x = 0; x < w; ++x) {
      out[x] = count > 0;
      int add = x + r + 1, drop = x - r;
      if (add < w) count += !f[add];
      if (drop >= 0) count -= !f[drop];
    }
  }
  std::vector<int> count(w, 0);
  for (int y = 0; y <= std::min(r, h - 1); ++y)
    for (int x = 0; x < w; ++x) count[x] += rowNear[static_cast<size_t>(y) * w + x];
  for (int y = 0; y < h; ++y) {
    uint8_t* out = &nearOutline[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) out[x] = count[x] > 0;
    int add = y + r + 1, drop = y - r;
    if (add < h)
      for (int x = 0; x < w; ++x) count[x] += rowNear[static_cast<size_t>(add) * w + x];
    if (drop >= 0)
      for (int x = 0; x < w; ++x) count[x] -= rowNear[static_cast<size_t>(drop) * w + x];
  }
}

FloodFill::FloodFill(const FillMasks& masks, uint32_t* pixels, uint32_t target, int seedX, int seedY, uint32_t rngSeed)
    : masks_(masks), pixels_(pixels), target_(target), rng_(rngSeed ? rngSeed : 0x9e3779b9u) {
  // A seed outside the picture, on an outline or already in the target colour is not pushed, and
  // the fill is done at once.
  Push(seedX, seedY);
  done_ = stack_.empty();
}

void FloodFill::Push(int x, int y) {
  if (x < 0 || y < 0 || x >= masks_.width || y >= masks_.height) return;
  int i = x + y * masks_.width;
  if (!Needs(i)) return;
  // A pixel can be stacked more than once before it is painted, so the stack is capped at the
  // picture's pixel count; passing it ends the fill in Step.
  if (stack_.size() >= static_cast<size_t>(masks_.width) * masks_.height) {
    overflowed_ = true;
    return;
  }
  stack_.push_back(i);
}

// Uniform whole number in [-range, range), from a small fast stream seeded by the engine's
// random source when the fill starts (so a seeded play repeats).
int FloodFill::Jitter() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  int n = 2 * masks_.range;
  // With range 3, n is 6: the product's high word is 0 to 5, giving -3 to 2.
  return static_cast<int>((static_cast<uint64_t>(rng_) * static_cast<uint64_t>(n)) >> 32) - masks_.range;
}

bool FloodFill::Step(int budget) {
  const int w = masks_.width;
  const bool jitter = masks_.range > 0;
  int goal = filled_ + std::max(1, budget);
  while (!stack_.empty() && !overflowed_) {
    // Checked between spans, so a call may pass its budget by part of a span.
    if (filled_ >= goal) return true;
    int i = stack_.back();
    stack_.pop_back();
    // An earlier span may have painted this pixel after it was pushed.
    if (!Needs(i)) continue;
    int y = i / w, x = i - y * w;
    int row = y * w;
    int xl = x, xr = x;
    while (xl > 0 && Needs(row + xl - 1)) --xl;
    while (xr < w - 1 && Needs(row + xr + 1)) ++xr;
    for (int px = xl; px <= xr; ++px) pixels_[row + px] = target_;
    filled_ += xr - xl + 1;
    if (jitter)
      for (int px = xl; px <= xr; ++px) {
        if (!masks_.nearOutline[row + px]) continue;
        int r1 = Jitter(), r2 = Jitter();
        Push(px + r1, y + r2);
        Push(px + Jitter(), y);
        Push(px, y + Jitter());
      }
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= masks_.height) continue;
      int nrow = ny * w;
      bool inRun = false;
      for (int px = xl; px <= xr; ++px) {
        bool need = Needs(nrow + px);
        // One push per unbroken run is enough, because the popped pixel widens over the whole run.
        if (need && !inRun) Push(px, ny);
        inRun = need;
      }
    }
  }
  stack_.clear();
  done_ = true;
  return false;
}

}  // namespace Vellum
