// The draw layer's completion measure on a 1024 x 768 layer: one check after each of 1,000
// stamps (each check measures the next of the 36 blocks), against a bare count of the layer's
// alpha over the same blocks. Both must arrive at the same block counts.
//   draw_completion_vs_bare: goal <= 1.2.
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/paired.h"
#include "templates/creative/drawing/draw_completion.h"
#include "templates/creative/painting/brush.h"

int main(int argc, char** argv) {
  auto args = kiln::bench::ParsePairedArgs(argc, argv, 9);
  constexpr int W = 1024, H = 768, STAMPS = 1000, N = 6;
  std::vector<kiln::Color32> reference(static_cast<size_t>(W) * H, {255, 255, 255, 255});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((x - 512) * (x - 512) / 4 + (y - 384) * (y - 384) > 300 * 300) reference[x + y * W].a = 0;
  // The revealed picture after each stamp: stamps of radius 40 along a wandering stroke.
  std::vector<kiln::Color32> revealed(reference.size(), {0, 0, 0, 0});
  Vellum::Brush brush(kiln::Color(1, 1, 1, 1), 1, true);
  Vellum::BrushCanvas canvas{revealed.data(), reference.data(), W, H};
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < STAMPS; ++i)
    points.emplace_back(512 + 450 * std::sin(i * 0.013f) * std::cos(i * 0.0021f), 384 + 330 * std::sin(i * 0.0171f));

  long long oursSum = 0, bareSum = 0;
  Vellum::DrawCompletion ours;
  kiln::bench::PairedSide oursSide{[&] {
                                     oursSum = 0;
                                     for (int i = 0; i < STAMPS; ++i) {
                                       brush.Disc(canvas, points[i].first, points[i].second, 40, false);
                                       ours.CheckProgress(revealed.data(), 1.0f / 60);
                                       int b = (ours.currentBlock + N * N - 1) % (N * N);
                                       oursSum += std::lround(ours.blockProgress[b] * 1e3);
                                     }
                                   },
                                   [&] {
                                     std::fill(revealed.begin(), revealed.end(), kiln::Color32{0, 0, 0, 0});
                                     ours.Start(reference.data(), W, H);
                                   }};
  // The bare side knows the picture's own count per block beforehand, as the layer does.
  const int bw = W / N, bh = H / N;
  std::vector<int> present(N * N, 0);
  for (int b = 0; b < N * N; ++b)
    for (int y = (b / N) * bh; y < (b / N) * bh + bh; ++y)
      for (int x = (b % N) * bw; x < (b % N) * bw + bw; ++x) present[b] += reference[x + y * W].a != 0;
  kiln::bench::PairedSide bareSide{[&] {
                                     bareSum = 0;
                                     for (int i = 0; i < STAMPS; ++i) {
                                       brush.Disc(canvas, points[i].first, points[i].second, 40, false);
                                       int b = i % (N * N), x0 = (b % N) * bw, y0 = (b / N) * bh;
                                       int revealedCount = 0, presentCount = present[b];
                                       for (int y = y0; y < y0 + bh; ++y)
                                         for (int x = x0; x < x0 + bw; ++x) revealedCount += revealed[x + y * W].a != 0;
                                       bareSum += presentCount ? std::lround(revealedCount / (presentCount * 0.9f) * 1e3) : 1000;
                                     }
                                   },
                                   [&] { std::fill(revealed.begin(), revealed.end(), kiln::Color32{0, 0, 0, 0}); }};
  auto r = kiln::bench::RunPaired(oursSide, bareSide, args.rounds, 1, args.seed);
  std::printf("draw completion: %d checks of %d blocks on %d x %d, sums %lld and %lld\n", STAMPS, N * N, W, H, oursSum,
              bareSum);
  char why[96];
  std::snprintf(why, sizeof why, "block sums %lld and %lld", oursSum, bareSum);
  return kiln::bench::ReportPaired("draw_completion_vs_bare", r, "<=1.2", oursSum == bareSum, why) ? 0 : 1;
}
