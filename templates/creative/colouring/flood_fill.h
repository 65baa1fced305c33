// FloodFill: one fill of a colouring picture, resumable so that a large area spreads over
// frames. It paints every pixel that needs filling (not an outline in the unpainted picture and
// not yet the target colour) reachable from the seed through its four neighbours, and lets the
// fill jump up to `range` pixels across what does not need filling: from each filled pixel three
// more candidates are tried, (x + r1, y + r2), (x + r3, y) and (x, y + r4), each r drawn from
// -range to range - 1. Those jumps can only reach something new where an outline lies within
// `range` of the pixel, so they are drawn only there (the `nearOutline` mask); everywhere else
// the neighbours already reach every candidate. Spans of a row are filled at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vellum {

// Which pixels of a picture are fillable and which lie within reach of an outline; made once
// from the unpainted picture, shared by its fills.
struct FillMasks {
  int width = 0, height = 0, range = 0;
  std::vector<uint8_t> fillable;     // 1: not an outline
  std::vector<uint8_t> nearOutline;  // 1: an outline pixel lies in [x - range, x + range] x [y - range, y + range]
  // `outline(i)` tells whether pixel i (x + y x width) is an outline.
  template <class IsOutline>
  void Build(int w, int h, int jitterRange, IsOutline outline) {
    width = w, height = h, range = jitterRange;
    fillable.assign(static_cast<size_t>(w) * h, 0);
    for (int i = 0; i < w * h; ++i) fillable[i] = outline(i) ? 0 : 1;
    BuildNear();
  }
  void BuildNear();
};

class FloodFill {
 public:
  // `pixels` are the picture's working pixels as words (RGBA8); they become `target`.
  FloodFill(const FillMasks& masks, uint32_t* pixels, uint32_t target, int seedX, int seedY, uint32_t rngSeed);
  // Fills until at least `budget` pixels are done or the fill ends; true while more remains.
  bool Step(int budget);
  bool done() const { return done_; }
  // Pixels filled so far.
  int filled() const { return filled_; }
  // True when the fill stopped because its queue outgrew the picture.
  bool overflowed() const { return overflowed_; }

 private:
  bool Needs(int i) const { return masks_.fillable[i] && pixels_[i] != target_; }
  void Push(int x, int y);
  int Jitter();

  const FillMasks& masks_;
  uint32_t* pixels_;
  uint32_t target_;
  uint32_t rng_;
  std::vector<int> stack_;
  int filled_ = 0;
  bool done_ = false;
  bool overflowed_ = false;
};

}  // namespace Vellum
